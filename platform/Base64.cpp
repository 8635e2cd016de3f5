/*
 * Encodes bytes in one libsodium call into a string sized beforehand.
 */
#include "platform/Base64.h"

#include <sodium.h>

namespace tavrin {

std::string EncodeBase64(std::string_view Bytes) {
  if (Bytes.empty()) return {};
  constexpr int variant = sodium_base64_VARIANT_ORIGINAL;
  // The length counts the terminating zero: three bytes give 5, four of them characters.
  std::string text(sodium_base64_encoded_len(Bytes.size(), variant), '\0');
  sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(Bytes.data()), Bytes.size(),
                    variant);
  text.resize(text.size() - 1);  // the terminating zero
  return text;
}

}  // namespace tavrin
