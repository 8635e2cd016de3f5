// A picture's bytes as the backup file embeds them.
#pragma once

#include <string>

#include "formats/PostPicture.h"
#include "platform/FileStream.h"

namespace tavrin {

// Base64 (standard alphabet, padded, no line breaks) of the whole file, of a
// picture's bytes wherever they are; throws when a file cannot be read.
std::string FileToBase64(const std::string& Path);
std::string PictureToBase64(const TPostPicture& Picture);
// The same text of the file at Path, written to Out piece by piece: memory
// holds one piece, whatever the file's size.
void WriteFileAsBase64(const std::string& Path, TFileStream& Out);

}  // namespace tavrin
