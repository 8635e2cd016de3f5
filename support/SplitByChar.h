// Text cut into its parts at one separator.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

void SplitByChar(std::string_view Text, std::vector<std::string>& List, char Separator);

}  // namespace tavrin
