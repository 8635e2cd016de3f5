#include "support/PictureMarker.h"

namespace tavrin {

namespace {
// 0xFF is never a byte of UTF-8: the sources give valid UTF-8 only.
constexpr std::string_view MarkerEdge = "\xFF";
}  // namespace

std::string PictureMarker(size_t Index) {
  return std::string(MarkerEdge) + "picture " + std::to_string(Index) + std::string(MarkerEdge);
}

void ReplacePictureMarker(std::string& Html, size_t Index, std::string_view With) {
  const std::string marker = PictureMarker(Index);
  for (size_t at = Html.find(marker); at != std::string::npos; at = Html.find(marker, at + With.size()))
    Html.replace(at, marker.size(), With);
}

}  // namespace tavrin
