/*
 * Encodes files and pictures as Base64, either whole in memory or streamed to an output in pieces.
 */
#include "formats/tattertools/FileToBase64.h"

#include <fstream>
#include <stdexcept>

#include "platform/Base64.h"
#include "platform/FileStream.h"
#include "platform/Utf8Path.h"

namespace tavrin {

std::string FileToBase64(const std::string& Path) { return EncodeBase64(LoadFileBytes(Path)); }

std::string PictureToBase64(const TPostPicture& Picture) {
  // An empty Path means the picture is held in memory, in Bytes.
  return Picture.Path.empty() ? EncodeBase64(Picture.Bytes) : FileToBase64(Picture.Path);
}

void WriteFileAsBase64(const std::string& Path, TFileStream& Out) {
  std::ifstream file(Utf8Path(Path), std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + Path);
  // A multiple of 3: the pieces' texts join without padding between them.
  std::string piece(size_t{3} << 20, '\0');
  while (file) {
    file.read(piece.data(), static_cast<std::streamsize>(piece.size()));
    const auto got = static_cast<size_t>(file.gcount());
    // A file that fills its last piece exactly is followed by a read of nothing.
    if (got == 0) break;
    // Only the file's last piece can be short, so padding appears only at the end of the text.
    Out.Write(EncodeBase64(std::string_view(piece).substr(0, got)));
  }
  if (file.bad()) throw std::runtime_error("cannot read " + Path);
}

}  // namespace tavrin
