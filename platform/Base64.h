// Base64, by libsodium's coder.
#pragma once

#include <string>
#include <string_view>

namespace tavrin {

// Standard alphabet, padded, no line breaks.
std::string EncodeBase64(std::string_view Bytes);

}  // namespace tavrin
