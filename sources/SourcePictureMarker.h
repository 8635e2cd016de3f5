// How a source marks a site picture in a post's content for the job to
// download: the picture's address between these two marks. ConvertImages
// makes them (and escapes text that would read as one); the job's picture
// step and its fetching ahead find them; the store keeps content with them.
#pragma once

#include <string_view>

namespace tavrin {

constexpr std::string_view ImageMarkerStart = "[##_CC|";
constexpr std::string_view ImageMarkerEnd = "|_##]";

}  // namespace tavrin
