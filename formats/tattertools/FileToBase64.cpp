#include "formats/tattertools/FileToBase64.h"

#include "platform/Base64.h"
#include "platform/FileStream.h"

namespace tavrin {

std::string FileToBase64(const std::string& Path) { return EncodeBase64(LoadFileBytes(Path)); }

std::string PictureToBase64(const TPostPicture& Picture) {
  return Picture.Path.empty() ? EncodeBase64(Picture.Bytes) : FileToBase64(Picture.Path);
}

}  // namespace tavrin
