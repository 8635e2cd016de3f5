// Windows only: the system's UTF-16 text beside the program's own UTF-8, so
// that every path and argument reaches the wide calls whatever the code page.
#pragma once

#include <string>
#include <string_view>

namespace tavrin {

// Invalid UTF-8 becomes U+FFFD, as the system itself would show it.
std::wstring WideFromUtf8(std::string_view Text);
std::string Utf8FromWide(std::wstring_view Text);

}  // namespace tavrin
