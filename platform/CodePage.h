// Character set conversion: the program's own text is UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace tavrin {

// Decodes CP949 (the Korean ANSI code page) to UTF-8; undecodable bytes become U+FFFD.
std::string Cp949ToUtf8(std::string_view Text);
// Encodes UTF-8 text in CP949 bytes. A character CP949 has no code for, and a
// byte that is not UTF-8, keeps the bytes it had.
std::string Utf8ToCp949Bytes(std::string_view Text);
// Returns Text with every invalid UTF-8 sequence replaced by U+FFFD.
std::string MakeValidUtf8(std::string_view Text);

}  // namespace tavrin
