#include "support/SplitByChar.h"


namespace tavrin {

void SplitByChar(std::string_view Text, std::vector<std::string>& List, char Separator) {
  for (;;) {
    const size_t cut = Text.find(Separator);
    if (cut == std::string_view::npos) break;
    List.emplace_back(Text.substr(0, cut));
    Text.remove_prefix(cut + 1);
  }
  // No empty piece follows a final separator: "a,,b," gives "a", "" and "b".
  if (!Text.empty()) List.emplace_back(Text);
}

}  // namespace tavrin
