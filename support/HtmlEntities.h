// Turns the character references a site leaves in plain text ("&quot;",
// "&#39;", "&amp;", "&lt;", "&gt;", "&nbsp;", "&apos;", "&#NN;", "&#xHH;") into
// their UTF-8 characters; any other "&" stays as it is.
#pragma once

#include <string>
#include <string_view>

namespace tavrin {

std::string DecodeHtmlEntities(std::string_view Text);

}  // namespace tavrin
