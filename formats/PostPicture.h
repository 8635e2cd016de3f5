// One downloaded picture of a post, from its download to its output.
#pragma once

#include <cstdint>
#include <string>

namespace tavrin {

struct TPostPicture {
  std::string Label;     // file name from the URL, or FileName when that has no extension
  std::string FileName;  // the picture's name, as the post's marker names it
  std::string Mime;      // empty when the type was not recognised
  int32_t Size = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  std::string Url;       // where it was downloaded from
  // Where the bytes are until the post is written: in Bytes, or (a large
  // picture) in the file at Path, which is removed once the post is written.
  std::string Path;
  std::string Bytes = {};
  std::string Text = {};  // what the picture stands for (a formula's LaTeX); empty for most
};

// The picture's bytes, wherever they are; throws when its file cannot be read.
std::string PictureBytes(const TPostPicture& Picture);
// The first bytes of the picture (up to Count), enough to tell its type.
std::string PictureHead(const TPostPicture& Picture, size_t Count);
// Puts the picture at Target: its file is moved there (copied across file
// systems), its bytes are written there; throws when that fails.
void PlacePicture(const TPostPicture& Picture, const std::string& Target);

}  // namespace tavrin
