// A picture's bytes as the backup file embeds them.
#pragma once

#include <string>

#include "formats/PostPicture.h"

namespace tavrin {

// Base64 (standard alphabet, padded, no line breaks) of the whole file, of a
// picture's bytes wherever they are; throws when a file cannot be read.
std::string FileToBase64(const std::string& Path);
std::string PictureToBase64(const TPostPicture& Picture);

}  // namespace tavrin
