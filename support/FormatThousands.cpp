/*
 * Groups digits by how many are still to come: 1234567 gets commas with 6 and 3 left, giving
 * 1,234,567.
 */
#include "support/FormatThousands.h"


namespace tavrin {

std::string FormatThousands(int64_t Value) {
  const bool negative = Value < 0;
  // The sign is cut from the text, since negating the smallest int64_t would overflow.
  std::string digits = std::to_string(Value);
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

}  // namespace tavrin
