#include "support/MediaMarker.h"

#include <charconv>

namespace tavrin {

namespace {
// 0xFF is never a byte of UTF-8: the sources give valid UTF-8 only.
constexpr std::string_view MarkerEdge = "\xFF";
}  // namespace

std::string MediaMarker(std::string_view Word, size_t Index) {
  return std::string(MarkerEdge) + std::string(Word) + std::to_string(Index) + std::string(MarkerEdge);
}

std::string ReplaceMediaMarkers(std::string_view Html, std::string_view Word,
                                const std::function<std::string(size_t Index)>& With) {
  const std::string opening = std::string(MarkerEdge) + std::string(Word);
  std::string result;
  result.reserve(Html.size());
  size_t in = 0;
  for (size_t at = Html.find(opening); at != std::string_view::npos; at = Html.find(opening, in)) {
    const char* first = Html.data() + at + opening.size();
    const char* last = Html.data() + Html.size();
    size_t index = 0;
    const auto [end, ec] = std::from_chars(first, last, index);
    if (ec != std::errc() || end == last || std::string_view(end, MarkerEdge.size()) != MarkerEdge) {
      // No marker made here: only its first byte is passed.
      result.append(Html, in, at + 1 - in);
      in = at + 1;
      continue;
    }
    result.append(Html, in, at - in);
    result += With(index);
    in = static_cast<size_t>(end - Html.data()) + MarkerEdge.size();
  }
  result.append(Html, in);
  return result;
}

}  // namespace tavrin
