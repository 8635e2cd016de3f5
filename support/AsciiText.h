// Byte-wise ASCII case and blank handling. Only A to Z change case and only
// bytes up to the blank count as blanks, so UTF-8 text passes through untouched
// and positions stay the same.
#pragma once

#include <string>
#include <string_view>

namespace tavrin {

constexpr char LowerByte(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr bool IsBlankByte(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Blanks and control characters (bytes up to 0x20) removed from both ends.
constexpr std::string_view TrimBlanks(std::string_view Text) {
  while (!Text.empty() && IsBlankByte(Text.front())) Text.remove_prefix(1);
  while (!Text.empty() && IsBlankByte(Text.back())) Text.remove_suffix(1);
  return Text;
}

constexpr bool EqualsNoCase(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i)
    if (LowerByte(A[i]) != LowerByte(B[i])) return false;
  return true;
}

constexpr bool StartsWithNoCase(std::string_view Text, std::string_view Prefix) {
  return Text.size() >= Prefix.size() && EqualsNoCase(Text.substr(0, Prefix.size()), Prefix);
}

// Trims blanks and control characters (bytes up to 0x20) from both ends.
std::string TrimText(std::string_view Text);
// Lower-cases the bytes A to Z only, so positions stay the same.
std::string LowerAscii(std::string_view Text);

}  // namespace tavrin
