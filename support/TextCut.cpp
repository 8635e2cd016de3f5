// Placeholder until the cutting helpers land.
#include "support/Ufunction.h"

namespace tavrin {

std::string LowerAscii(std::string_view Text) {
  std::string result(Text);
  for (auto& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return result;
}
std::string GetBetween(std::string_view Text, std::string_view StartMark, std::string_view EndMark) {
  if (StartMark.empty() || EndMark.empty()) return {};
  const auto s = Text.find(StartMark);
  if (s == std::string_view::npos) return {};
  const auto rest = Text.substr(s + StartMark.size());
  const auto e = rest.find(EndMark);
  if (e == std::string_view::npos) return {};
  return std::string(rest.substr(0, e));
}
std::string GetBetweenNoCase(std::string_view, std::string_view, std::string_view) { return {}; }
std::string GetSection(std::string_view Text, std::string_view StartMark, std::string_view EndMark) {
  return GetBetween(Text, StartMark, EndMark);
}
void RemoveBlocks(std::string&, std::string_view, std::string_view) {}
void ReplaceBlocks(std::string&, std::string_view, std::string_view, std::string_view) {}

}  // namespace tavrin
