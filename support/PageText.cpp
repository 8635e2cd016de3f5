/*
 * Rewrites each line end as CR LF in one scan, adding one to a last line that has none.
 */
#include "support/PageText.h"

namespace tavrin {

std::string PageLinesText(std::string_view Body) {
  std::string text;
  text.reserve(Body.size() + Body.size() / 16 + 2);
  size_t start = 0;
  while (start < Body.size()) {
    size_t end = start;
    while (end < Body.size() && Body[end] != '\r' && Body[end] != '\n') ++end;
    text.append(Body, start, end - start);
    text += "\r\n";
    // CR LF is tested first so that it counts as one end; "a\n\nb" keeps its empty line, and a
    // final line end opens no further line.
    if (end < Body.size() && Body[end] == '\r' && end + 1 < Body.size() && Body[end + 1] == '\n')
      start = end + 2;
    else
      start = end + 1;
  }
  return text;
}

}  // namespace tavrin
