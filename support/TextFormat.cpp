/*
 * Independent helpers that trim text, group digits, split at a separator and turn a day count into
 * Unix seconds; none keeps state between calls.
 */
#include <cmath>
#include <limits>

#include "support/Ufunction.h"

namespace tavrin {

// Control characters are trimmed like blanks; the unsigned comparison keeps UTF-8 bytes from being
// taken for them. Text of blanks alone gives an empty string.
std::string TrimText(std::string_view Text) {
  size_t first = 0;
  size_t last = Text.size();
  while (first < last && static_cast<unsigned char>(Text[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(Text[last - 1]) <= ' ') --last;
  return std::string(Text.substr(first, last - first));
}

std::string FormatThousands(int64_t Value) {
  const bool negative = Value < 0;
  std::string digits = std::to_string(Value);
  // Left in, the sign would count as a digit and put a comma before the 1 of -123.
  if (negative) digits.erase(0, 1);
  std::string result;
  result.reserve(digits.size() + digits.size() / 3 + 1);
  if (negative) result += '-';
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) result += ',';
    result += digits[i];
  }
  return result;
}

void SplitByChar(std::string_view Text, std::vector<std::string>& List, char Separator) {
  for (;;) {
    const size_t cut = Text.find(Separator);
    if (cut == std::string_view::npos) break;
    List.emplace_back(Text.substr(0, cut));
    Text.remove_prefix(cut + 1);
  }
  // Empty pieces between separators are kept, but an empty rest is not added, so empty Text adds
  // nothing.
  if (!Text.empty()) List.emplace_back(Text);
}

// Noon on the epoch day, 25569.5, gives 0.5 * 86400 = 43200.
int32_t DateTimeToUnix(double DateTime) {
  // Ties go to the even neighbour under the default rounding mode.
  const double seconds = std::nearbyint((DateTime - 25569.0) * 86400.0);
  // Negated so that NaN, which fails the comparison, gives the lower limit too. Both limits come
  // before the cast because converting an out-of-range double is undefined.
  if (!(seconds >= std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (seconds > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(seconds);
}

}  // namespace tavrin
