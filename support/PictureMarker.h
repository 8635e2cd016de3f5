// How a picture stands in a post's HTML from the source to a writer: a marker
// naming the picture's place (0, 1, ...) in the post's list of pictures. Its
// bytes are no UTF-8, so no text of a page can read as one.
// A source puts the marker of i where the i-th of the post's site pictures
// stood (each once, in the order they come) and lists their addresses in the
// same order; the job downloads them, and hands the writers the markers of the
// pictures it got, renumbered by their place among those; each writer puts its
// own form of the picture where the marker stands.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace tavrin {

// The marker of the post's picture at Index.
std::string PictureMarker(size_t Index);
// Puts With wherever the marker of the picture at Index stands in Html.
void ReplacePictureMarker(std::string& Html, size_t Index, std::string_view With);
// Html with each marker replaced by With of its index, in one pass; With is
// asked once for each marker, in the order they stand.
std::string ReplacePictureMarkers(std::string_view Html, const std::function<std::string(size_t Index)>& With);

}  // namespace tavrin
