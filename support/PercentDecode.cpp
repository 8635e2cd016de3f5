/*
 * Decodes in a single pass, so a "%" that comes out of an escape is not decoded again: "%2541"
 * gives "%41".
 */
#include "support/PercentDecode.h"

namespace tavrin {

namespace {

// Gives -1 for a character that is no hex digit.
int HexDigit(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

}  // namespace

std::string PercentDecode(std::string_view Text, bool PlusIsBlank) {
  std::string result;
  result.reserve(Text.size());
  for (size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    // Both digits must lie within the text, so "%4" at the end is copied. "%41" gives 4 * 16 + 1 =
    // 65, the letter "A".
    if (c == '%' && i + 2 < Text.size() && HexDigit(Text[i + 1]) >= 0 && HexDigit(Text[i + 2]) >= 0) {
      result += static_cast<char>(HexDigit(Text[i + 1]) * 16 + HexDigit(Text[i + 2]));
      i += 2;
    } else if (c == '+' && PlusIsBlank) {
      result += ' ';
    } else {
      result += c;
    }
  }
  return result;
}

}  // namespace tavrin
