// Text made safe inside HTML and XML text and attributes.
#pragma once

#include <string>
#include <string_view>

namespace tavrin {

std::string HtmlEscape(std::string_view Text);

}  // namespace tavrin
