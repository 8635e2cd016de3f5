// A picture's type told from its first bytes, for a file name a web server
// and an importer both take: the type decides the extension, not the URL.
#pragma once

#include <optional>
#include <string_view>

namespace tavrin {

struct TPictureType {
  std::string_view Extension;  // without the dot
  std::string_view Mime;
};

// JPEG, PNG, GIF, BMP or WebP from the file's first twelve bytes or more;
// nothing for any other content.
std::optional<TPictureType> SniffPictureType(std::string_view Head);

}  // namespace tavrin
