/*
 * Escapes bytes through one routine, AppendPercentEncoded. PercentEncode hands it the whole input,
 * while PercentEncodeNonAscii hands it just the converted non-ASCII runs and copies the ASCII
 * bytes itself.
 */
#include "support/PercentEncode.h"

namespace tavrin {

namespace {

constexpr bool IsAscii(char C) { return static_cast<unsigned char>(C) < 0x80; }

}  // namespace

void AppendPercentEncoded(std::string& Out, std::string_view Bytes, const TPercentSet& Kept) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  for (const char c : Bytes) {
    // Unsigned, so that the shift below gives 0 to 15 for bytes from 0x80 up: 0xEA becomes "%EA".
    const auto byte = static_cast<unsigned char>(c);
    if (Kept.Keeps(byte)) {
      Out += c;
    } else if (c == ' ' && Kept.BlankAsPlus) {
      Out += '+';
    } else {
      Out += '%';
      Out += Hex[byte >> 4];
      Out += Hex[byte & 0x0F];
    }
  }
}

std::string PercentEncode(std::string_view Bytes, const TPercentSet& Kept) {
  std::string out;
  out.reserve(Bytes.size());
  AppendPercentEncoded(out, Bytes, Kept);
  return out;
}

std::string PercentEncodeNonAscii(std::string_view Text,
                                  const std::function<std::string(std::string_view)>& Convert) {
  std::string out;
  out.reserve(Text.size());
  for (size_t i = 0; i < Text.size();) {
    // end stays at i for an ASCII byte; otherwise it stops behind the run, so a multi-byte
    // character is not cut apart before Convert sees it.
    size_t end = i;
    while (end < Text.size() && !IsAscii(Text[end])) ++end;
    if (end == i) {
      out += Text[i++];
      continue;
    }
    AppendPercentEncoded(out, Convert(Text.substr(i, end - i)), PercentEveryByte);
    i = end;
  }
  return out;
}

}  // namespace tavrin
