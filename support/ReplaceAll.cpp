#include "support/ReplaceAll.h"

#include "support/AsciiText.h"

namespace tavrin {

void ReplaceAll(std::string& Text, std::string_view Find, std::string_view Replacement, bool NoCase) {
  const std::string lower = NoCase ? LowerAscii(Text) : std::string();
  const std::string_view searched = NoCase ? std::string_view(lower) : std::string_view(Text);
  size_t found = searched.find(Find);
  if (Find.empty() || found == std::string_view::npos) return;
  std::string result;
  result.reserve(Text.size() + Text.size() / 8);
  size_t in = 0;
  while (found != std::string_view::npos) {
    result.append(Text, in, found - in);
    result += Replacement;
    in = found + Find.size();
    found = searched.find(Find, in);
  }
  result.append(Text, in);
  Text = std::move(result);
}

}  // namespace tavrin
