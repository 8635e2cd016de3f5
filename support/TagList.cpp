#include "support/TagList.h"

#include "support/AsciiText.h"
#include "support/SplitByChar.h"

namespace tavrin {

std::vector<std::string> SplitTagList(std::string_view Text) {
  std::vector<std::string> tags;
  if (Text.empty()) return tags;
  std::vector<std::string> pieces;
  SplitByChar(Text, pieces, ',');
  for (const auto& piece : pieces) {
    std::string tag = TrimText(piece);
    if (!tag.empty()) tags.push_back(std::move(tag));
  }
  return tags;
}

std::string JoinTagList(const std::vector<std::string>& Tags) {
  std::string text;
  for (const auto& tag : Tags) {
    if (!text.empty()) text += ',';
    text += tag;
  }
  return text;
}

}  // namespace tavrin
