// Markup removed the way a category menu needs it.
#pragma once

#include <string>
#include <string_view>

namespace tavrin {

// Removes markup the way a category menu needs it, then trims and drops CR LF, TAB and "&nbsp;".
std::string StripTags(std::string_view Text);

}  // namespace tavrin
