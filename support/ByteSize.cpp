/*
 * Reads a typed size into bytes and writes a byte count for messages; both step by 1024, but
 * writing rounds to tenths, so it does not give every size back exactly.
 */
#include "support/ByteSize.h"

#include <cmath>

#include "support/AsciiText.h"

namespace tavrin {

std::optional<int64_t> ParseByteSize(std::string_view Text) {
  const std::string text = LowerAscii(Text);
  size_t at = 0;
  int64_t whole = 0;
  int64_t fraction = 0;
  int64_t fractionScale = 1;
  bool digits = false;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, digits = true) {
    whole = whole * 10 + (text[at] - '0');
    // Checked after each digit, so the next multiplication by ten cannot overflow.
    if (whole > (int64_t{1} << 53)) return std::nullopt;
  }
  if (at < text.size() && text[at] == '.') {
    for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, digits = true)
      if (fractionScale < 1'000'000'000) {
        // Nine fraction digits count and later ones are only skipped, so fraction * scale stays
        // below 2^60 even for G.
        fraction = fraction * 10 + (text[at] - '0');
        fractionScale *= 10;
      }
  }
  if (!digits) return std::nullopt;
  std::string_view unit = std::string_view(text).substr(at);
  int64_t scale = 1;
  if (!unit.empty() && (unit[0] == 'k' || unit[0] == 'm' || unit[0] == 'g')) {
    scale = unit[0] == 'k' ? int64_t{1} << 10 : unit[0] == 'm' ? int64_t{1} << 20 : int64_t{1} << 30;
    unit.remove_prefix(1);
  }
  // A "b" needs a letter before it: "5kb" passes, "5b" is refused.
  if (unit == "b" && scale > 1) unit.remove_prefix(1);
  if (!unit.empty()) return std::nullopt;
  // Dividing the limit keeps the product below from overflowing; for G the most is 8388608.
  if (whole > (int64_t{1} << 53) / scale) return std::nullopt;
  // Integer arithmetic: "1.9M" is exactly what PHP would make of it, no rounding up.
  return whole * scale + fraction * scale / fractionScale;
}

std::string FormatByteSize(int64_t Bytes) {
  static constexpr const char* Units[] = {"KB", "MB", "GB"};
  if (Bytes < 1024) return std::to_string(Bytes) + " byte";
  double value = static_cast<double>(Bytes) / 1024;
  int unit = 0;
  while (value >= 1024 && unit < 2) {
    value /= 1024;
    ++unit;
  }
  // Half a tenth rounds up: 1992294 bytes, which "1.9M" parses to, give 1.8999996, so 19 tenths
  // and "1.9 MB".
  const int64_t tenths = static_cast<int64_t>(std::floor(value * 10 + 0.5));
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
  return text + " " + Units[unit];
}

}  // namespace tavrin
