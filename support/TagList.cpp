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
    for (const char c : tag) text += c == ',' ? std::string_view("%2C") : c == '%' ? std::string_view("%25") : std::string_view(&c, 1);
  }
  return text;
}

std::vector<std::string> SplitJoinedTagList(std::string_view Text) {
  std::vector<std::string> tags = SplitTagList(Text);
  for (auto& tag : tags) {
    std::string plain;
    for (size_t i = 0; i < tag.size(); ++i) {
      const std::string_view rest = std::string_view(tag).substr(i, 3);
      if (rest == "%2C") {
        plain += ',';
        i += 2;
      } else if (rest == "%25") {
        plain += '%';
        i += 2;
      } else {
        plain += tag[i];
      }
    }
    tag = std::move(plain);
  }
  return tags;
}

}  // namespace tavrin
