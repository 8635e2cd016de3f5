// Character set conversion: the program's own text is UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace tavrin {

// Decodes CP949 (the Korean ANSI code page) to UTF-8; undecodable bytes become U+FFFD.
std::string Cp949ToUtf8(std::string_view Text);
// Returns Text with every invalid UTF-8 sequence replaced by U+FFFD.
std::string MakeValidUtf8(std::string_view Text);

}  // namespace tavrin
