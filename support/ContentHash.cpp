/*
 * Writes the hash at a fixed width, filling from the last digit, so leading zeros stay.
 */
#include "support/ContentHash.h"

namespace tavrin {

std::string TContentHash::Text() const {
  static constexpr char Hex[] = "0123456789abcdef";
  std::string text(16, '0');
  for (int i = 0; i < 16; ++i) text[static_cast<size_t>(15 - i)] = Hex[(value_ >> (4 * i)) & 15];
  return text;
}

}  // namespace tavrin
