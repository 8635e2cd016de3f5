// How a fetched picture stands in a post's HTML on its way from the job to a
// writer: a marker naming the picture's place (0, 1, ...) in the post's list
// of pictures. Its bytes are no UTF-8, so no text of a page can read as one;
// each writer puts its own form of the picture where the marker stands.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavrin {

// The marker of the post's picture at Index.
std::string PictureMarker(size_t Index);
// Puts With wherever the marker of the picture at Index stands in Html.
void ReplacePictureMarker(std::string& Html, size_t Index, std::string_view With);

}  // namespace tavrin
