// Stepping past a mark: the text from its start through the second character of
// the mark's first occurrence goes, so the next search finds the next occurrence.
// Only a view moves, so a long page is not copied again for every entry.
#pragma once

#include <algorithm>
#include <string_view>

namespace tavrin {

inline bool StepPast(std::string_view& Text, std::string_view Mark) {
  const auto at = Text.find(Mark);
  if (at == std::string_view::npos) return false;
  Text.remove_prefix(std::min(Text.size(), at + 2));
  return true;
}

}  // namespace tavrin
