// The one marker form a post's pictures and videos stand in between the source
// and a writer: an edge byte, a word naming the kind, the item's index, the
// edge byte. The edge byte is no byte of UTF-8, so no text of a page reads as one.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace tavrin {

// The marker of the item at Index of the kind Word ("picture ", "video ").
std::string MediaMarker(std::string_view Word, size_t Index);
// Html with each marker of the kind Word replaced by With of its index, in one
// pass; With is asked once for each marker, in the order they stand.
std::string ReplaceMediaMarkers(std::string_view Html, std::string_view Word,
                                const std::function<std::string(size_t Index)>& With);

}  // namespace tavrin
