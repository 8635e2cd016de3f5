/*
 * Loads a whole file into memory and returns it as padded standard Base64 without line breaks, or
 * as empty text when no bytes come.
 */
#include <sodium.h>

#include "backup/TTattertoolsOutput.h"
#include "platform/FileStream.h"

namespace tavrin {

std::string FileToBase64(const std::string& Path) {
  const std::string bytes = LoadFileBytes(Path);
  if (bytes.empty()) return {};
  constexpr int variant = sodium_base64_VARIANT_ORIGINAL;
  // The length includes a closing zero: 3 bytes need 4 characters plus 1, so 5.
  std::string text(sodium_base64_encoded_len(bytes.size(), variant), '\0');
  sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    variant);
  text.resize(text.size() - 1);  // the terminating zero
  return text;
}

}  // namespace tavrin
