#include "support/VideoMarker.h"

#include "support/MediaMarker.h"

namespace tavrin {

namespace {
constexpr std::string_view MarkerWord = "video ";
}  // namespace

std::string VideoMarker(size_t Index) { return MediaMarker(MarkerWord, Index); }

std::string ReplaceVideoMarkers(std::string_view Html, const std::function<std::string(size_t Index)>& With) {
  return ReplaceMediaMarkers(Html, MarkerWord, With);
}

}  // namespace tavrin
