/*
 * Rewrites a text's line ends in a fixed rotation and copies the lines between them unchanged.
 */
#include "testsites/MixedLineEnds.h"

namespace tavrin::testsites {

std::string MixLineEnds(std::string_view Text) {
  // The order counts: CR is followed by CR LF, not by a bare LF. "a\nb\nc\nd" becomes
  // "a\r\nb\nc\rd".
  static constexpr std::string_view ends[] = {"\r\n", "\n", "\r"};
  std::string out;
  out.reserve(Text.size() + Text.size() / 32);
  size_t turn = 0;
  bool lastWasCr = false;
  size_t start = 0;
  while (start <= Text.size()) {
    const size_t lf = Text.find('\n', start);
    const std::string_view line =
        Text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
    out += line;
    if (lf == std::string_view::npos) break;
    std::string_view end = ends[turn++ % 3];
    if (lastWasCr && line.empty() && end == "\n") end = "\r\n";
    out += end;
    lastWasCr = end == "\r";
    start = lf + 1;
  }
  return out;
}

}  // namespace tavrin::testsites
