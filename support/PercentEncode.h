// URL encoding of a path name: every byte but the unreserved ones (letters,
// digits, "-", ".", "_", "~") becomes "%XX".
#pragma once

#include <string>
#include <string_view>

namespace tavrin {

std::string PercentEncode(std::string_view Bytes);

}  // namespace tavrin
