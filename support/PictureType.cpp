/*
 * Compares the head with known file signatures and gives the matching extension and MIME type,
 * both views of string literals that outlive the call.
 */
#include "support/PictureType.h"

namespace tavrin {

std::optional<TPictureType> SniffPictureType(std::string_view Head) {
  if (Head.starts_with("\xFF\xD8\xFF")) return TPictureType{"jpg", "image/jpeg"};
  if (Head.starts_with("\x89PNG\r\n\x1A\n")) return TPictureType{"png", "image/png"};
  if (Head.starts_with("GIF87a") || Head.starts_with("GIF89a")) return TPictureType{"gif", "image/gif"};
  // Ordinary text may begin with "BM", so 14 bytes, the size of a BMP file header, are required
  // too.
  if (Head.size() >= 14 && Head.starts_with("BM")) return TPictureType{"bmp", "image/bmp"};
  // Bytes 4 to 7 hold the RIFF size and are skipped; the length is checked first because substr
  // throws past the end.
  if (Head.size() >= 12 && Head.starts_with("RIFF") && Head.substr(8, 4) == "WEBP")
    return TPictureType{"webp", "image/webp"};
  return std::nullopt;
}

}  // namespace tavrin
