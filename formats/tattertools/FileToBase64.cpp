#include <sodium.h>

#include "formats/tattertools/TattertoolsOutput.h"
#include "platform/FileStream.h"

namespace tavrin {

std::string BytesToBase64(std::string_view Bytes) {
  if (Bytes.empty()) return {};
  constexpr int variant = sodium_base64_VARIANT_ORIGINAL;
  std::string text(sodium_base64_encoded_len(Bytes.size(), variant), '\0');
  sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(Bytes.data()), Bytes.size(),
                    variant);
  text.resize(text.size() - 1);  // the terminating zero
  return text;
}

std::string FileToBase64(const std::string& Path) { return BytesToBase64(LoadFileBytes(Path)); }

std::string PictureToBase64(const TPostPicture& Picture) {
  return Picture.Path.empty() ? BytesToBase64(Picture.Bytes) : FileToBase64(Picture.Path);
}

}  // namespace tavrin
