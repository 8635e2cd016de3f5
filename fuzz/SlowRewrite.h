// The block rewriting helpers as plain repeated searches that start again at the
// beginning of the text; slow, but plainly right, to check the one-pass helpers
// against in tests and fuzz targets.
#pragma once

#include <string>
#include <string_view>

#include "support/AsciiText.h"
#include "support/TextCut.h"

namespace tavrin::slow {

inline void RemoveBlocks(std::string& Text, std::string_view Start, std::string_view End) {
  if (Start.empty()) return;
  while (true) {
    const size_t s = LowerAscii(Text).find(Start);
    if (s == std::string::npos) return;
    const std::string after = Text.substr(s + Start.size());
    const size_t e = End.empty() ? std::string::npos : LowerAscii(after).find(End);
    Text = Text.substr(0, s) + (e == std::string::npos ? after : after.substr(e + End.size()));
  }
}

inline void ReplaceBlocks(std::string& Text, std::string_view Start, std::string_view End,
                          std::string_view Replacement) {
  if (Start.empty()) return;
  size_t from = 0;
  while (true) {
    const size_t s = LowerAscii(Text.substr(from)).find(Start);
    if (s == std::string::npos) return;
    const size_t at = from + s;
    const std::string after = Text.substr(at + Start.size());
    const size_t e = End.empty() ? std::string::npos : LowerAscii(after).find(End);
    const std::string rest = e == std::string::npos ? after : after.substr(e + End.size());
    Text = Text.substr(0, at) + std::string(Replacement) + rest;
    from = at + Replacement.size();
  }
}

}  // namespace tavrin::slow
