// A post's tags: a list of names, which the sites write as one text with ","
// between them and the store keeps in that form.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

// The tags of a text with "," between them: each trimmed, the blank ones left out.
std::vector<std::string> SplitTagList(std::string_view Text);
// The tags as one text that SplitJoinedTagList reads back to the same list:
// "," between them, a "," or "%" inside a tag written "%2C" or "%25".
std::string JoinTagList(const std::vector<std::string>& Tags);
// The tags of a text JoinTagList wrote; a text of tags holding no "," and no
// "%" (as earlier versions wrote it) reads as SplitTagList reads it.
std::vector<std::string> SplitJoinedTagList(std::string_view Text);

}  // namespace tavrin
