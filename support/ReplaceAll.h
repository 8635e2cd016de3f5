// Replaces text in place.
#pragma once

#include <string>
#include <string_view>

namespace tavrin {

// Every From in Text becomes To, left to right; what To brings in is not
// searched again. Nothing changes for an empty From.
void ReplaceAll(std::string& Text, std::string_view From, std::string_view To);

}  // namespace tavrin
