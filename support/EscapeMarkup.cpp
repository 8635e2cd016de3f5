/*
 * Escapes chosen characters in one walk: the requested set becomes a 256-slot table of references,
 * and each text byte is then looked up there. An empty slot means the byte is copied as it is.
 */
#include "support/EscapeMarkup.h"

#include <array>

namespace tavrin {

namespace {

struct Entity {
  char Character;
  std::string_view Reference;
};

constexpr std::array<Entity, 10> Entities{{
    {'&', "&amp;"},
    {'<', "&lt;"},
    {'>', "&gt;"},
    {'"', "&quot;"},
    {'\'', "&#39;"},
    {'%', "&#37;"},
    {'(', "&#40;"},
    {')', "&#41;"},
    {'+', "&#43;"},
    {'-', "&#45;"},
}};

constexpr std::string_view ReferenceOf(char c) {
  for (const auto& entity : Entities)
    if (entity.Character == c) return entity.Reference;
  return {};
}

}  // namespace

std::string EscapeMarkup(std::string_view Text, std::string_view Characters) {
  std::array<std::string_view, 256> table{};
  // The cast keeps bytes above 0x7F from giving a negative index where char is signed.
  for (char c : Characters) table[static_cast<unsigned char>(c)] = ReferenceOf(c);
  std::string result;
  result.reserve(Text.size() + Text.size() / 8);
  size_t plain = 0;
  for (size_t i = 0; i < Text.size(); ++i) {
    const auto reference = table[static_cast<unsigned char>(Text[i])];
    if (reference.empty()) continue;
    // plain is the first byte not yet copied; for "a<b" this appends "a", then the entity follows,
    // and the tail "b" is added after the loop.
    result.append(Text, plain, i - plain);
    result += reference;
    plain = i + 1;
  }
  result.append(Text, plain);
  return result;
}

}  // namespace tavrin
