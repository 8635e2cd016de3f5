// The characters XML 1.0 forbids: control bytes but TAB, LF and CR, and
// U+FFFE / U+FFFF. One of them makes the strict parsers give up on a whole file.
#pragma once

#include <string>

namespace tavrin {

// Drops every forbidden character in place.
void DropXmlForbidden(std::string& Text);

}  // namespace tavrin
