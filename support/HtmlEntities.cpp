/*
 * Decodes references in one forward walk: the text up to each "&" is copied, then ReadReference
 * either appends the character and tells how many bytes it took, or gives 0 and the "&" is copied
 * alone. Decoded output is never read again, so "&amp;lt;" gives "&lt;".
 */
#include "support/HtmlEntities.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

#include "support/AppendUtf8.h"

namespace tavrin {

namespace {

struct Entity {
  std::string_view Name;  // between "&" and ";"
  std::string_view Text;
};

constexpr std::array<Entity, 6> Named{{
    {"quot", "\""}, {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"apos", "'"}, {"nbsp", "\xC2\xA0"},
}};

// Length of the reference at the start of Text (from "&" through ";"), its text in Out; 0 when none.
size_t ReadReference(std::string_view Text, std::string& Out) {
  const size_t end = Text.find(';');
  // The limit keeps an "&" in ordinary prose from pairing with a distant semicolon.
  if (end == std::string_view::npos || end > 12) return 0;
  const std::string_view name = Text.substr(1, end - 1);
  // The size check makes name[1] readable; a bare "&#;" falls through to the names and gives 0.
  if (name.size() > 1 && name[0] == '#') {
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    uint32_t code = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
    // The digits must be used up to the last one and fit 32 bits, so "&#12a;" and "&#x;" are
    // refused before Out is touched.
    if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size()) return 0;
    AppendUtf8(Out, code);
    return end + 1;
  }
  for (const auto& entity : Named)
    if (entity.Name == name) {
      Out += entity.Text;
      return end + 1;
    }
  return 0;
}

}  // namespace

std::string DecodeHtmlEntities(std::string_view Text) {
  std::string result;
  result.reserve(Text.size());
  size_t i = 0;
  while (i < Text.size()) {
    const size_t amp = Text.find('&', i);
    if (amp == std::string_view::npos) break;
    result.append(Text, i, amp - i);
    const size_t length = ReadReference(Text.substr(amp), result);
    if (length == 0) {
      result += '&';
      // Only the "&" is passed over, so a reference starting right after it is still found, as in
      // "&&lt;".
      i = amp + 1;
    } else {
      i = amp + length;
    }
  }
  result.append(Text, std::min(i, Text.size()));
  return result;
}

}  // namespace tavrin
