#include "support/PictureMarker.h"

#include "support/MediaMarker.h"
#include "support/ReplaceAll.h"

namespace tavrin {

namespace {
constexpr std::string_view MarkerWord = "picture ";
}  // namespace

std::string PictureMarker(size_t Index) { return MediaMarker(MarkerWord, Index); }

void ReplacePictureMarker(std::string& Html, size_t Index, std::string_view With) {
  ReplaceAll(Html, PictureMarker(Index), With);
}

std::string ReplacePictureMarkers(std::string_view Html, const std::function<std::string(size_t Index)>& With) {
  return ReplaceMediaMarkers(Html, MarkerWord, With);
}

}  // namespace tavrin
