#include <array>

#include "support/Ufunction.h"

namespace tavrin {

namespace {

struct Escape {
  char Character;
  std::string_view Entity;
};

// Ampersand first, so the later entities are never escaped again.
constexpr std::array<Escape, 10> HtmlEscapes{{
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

constexpr std::array<std::string_view, 256> MakeEntityTable() {
  std::array<std::string_view, 256> table{};
  for (const auto& escape : HtmlEscapes) table[static_cast<unsigned char>(escape.Character)] = escape.Entity;
  return table;
}

constexpr auto EntityOf = MakeEntityTable();

}  // namespace

// Each character is replaced at most once, so one pass gives the result of the ten
// replacements applied one after another.
std::string HtmlEscape(std::string_view Text) {
  std::string result;
  result.reserve(Text.size() + Text.size() / 8);
  size_t plain = 0;
  for (size_t i = 0; i < Text.size(); ++i) {
    const auto entity = EntityOf[static_cast<unsigned char>(Text[i])];
    if (entity.empty()) continue;
    result.append(Text, plain, i - plain);
    result += entity;
    plain = i + 1;
  }
  result.append(Text, plain);
  return result;
}

}  // namespace tavrin
