// A post's tags: a list of names, which the sites write as one text with ","
// between them and the store keeps in that form.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

// The tags of a text with "," between them: each trimmed, the blank ones left out.
std::vector<std::string> SplitTagList(std::string_view Text);
// The tags as one text that SplitTagList reads back to the same list (a tag
// SplitTagList made holds no "," and no blanks at its ends).
std::string JoinTagList(const std::vector<std::string>& Tags);

}  // namespace tavrin
