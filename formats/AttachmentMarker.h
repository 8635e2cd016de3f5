// The markers a post's content carries for its pictures: a source's picture
// address to be downloaded, and the downloaded picture the outputs resolve.
#pragma once

#include <string_view>

namespace tavrin {

constexpr std::string_view ImageMarkerStart = "[##_CC|";
constexpr std::string_view ImageMarkerEnd = "|_##]";
constexpr std::string_view AttachmentMarkerText = R"([##_1C|%s|width="%d" height="%d"|_##])";

}  // namespace tavrin
