#include "support/StripTags.h"

#include "support/AsciiText.h"

namespace tavrin {

namespace {

std::string RemoveAll(std::string_view Text, std::string_view What) {
  std::string result;
  result.reserve(Text.size());
  size_t pos = 0;
  for (;;) {
    const size_t hit = Text.find(What, pos);
    if (hit == std::string_view::npos) break;
    result.append(Text, pos, hit - pos);
    pos = hit + What.size();
  }
  result.append(Text, pos);
  return result;
}

}  // namespace

// Everything before the first "<" and the first ">" is final after each removal, so
// one forward walk gives the result of repeatedly searching from the start.
std::string StripTags(std::string_view Text) {
  std::string kept;
  kept.reserve(Text.size());
  size_t pos = 0;
  size_t lt = Text.find('<');
  size_t gt = Text.find('>');
  while (lt != std::string_view::npos && gt != std::string_view::npos) {
    if (gt < lt) {
      kept.append(Text, pos, gt - pos);
      pos = lt + 1;
    } else {
      kept.append(Text, pos, lt - pos);
      pos = gt + 1;
    }
    if (lt < pos) lt = Text.find('<', pos);
    if (gt < pos) gt = Text.find('>', pos);
  }
  kept.append(Text, pos);
  std::string result = TrimText(kept);
  result = RemoveAll(result, "\r\n");
  result = RemoveAll(result, "\t");
  return RemoveAll(result, "&nbsp;");
}

}  // namespace tavrin
