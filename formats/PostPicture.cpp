/*
 * Hides from callers whether a picture is held in memory or in a file: an empty Path means Bytes
 * holds it.
 */
#include "formats/PostPicture.h"

#include <filesystem>
#include <fstream>

#include "platform/FileStream.h"
#include "platform/Utf8Path.h"

namespace tavrin {

std::string PictureBytes(const TPostPicture& Picture) {
  return Picture.Path.empty() ? Picture.Bytes : LoadFileBytes(Picture.Path);
}

std::string PictureHead(const TPostPicture& Picture, size_t Count) {
  if (Picture.Path.empty()) return Picture.Bytes.substr(0, Count);
  std::ifstream file(Utf8Path(Picture.Path), std::ios::binary);
  std::string head(Count, '\0');
  file.read(head.data(), static_cast<std::streamsize>(head.size()));
  // Cut to what was really read: a short file gives fewer than Count bytes, and one that does not
  // open gives none.
  head.resize(static_cast<size_t>(file.gcount()));
  return head;
}

void PlacePicture(const TPostPicture& Picture, const std::string& Target) {
  namespace fs = std::filesystem;
  if (Picture.Path.empty()) {
    SaveBytesToFile(Target, Picture.Bytes);
    return;
  }
  std::error_code ec;
  fs::rename(Utf8Path(Picture.Path), Utf8Path(Target), ec);
  if (!ec) return;
  // This overload throws on failure, so the source is removed only after a complete copy; a failed
  // removal is ignored, as the picture is already at Target.
  fs::copy_file(Utf8Path(Picture.Path), Utf8Path(Target), fs::copy_options::overwrite_existing);
  fs::remove(Utf8Path(Picture.Path), ec);
}

}  // namespace tavrin
