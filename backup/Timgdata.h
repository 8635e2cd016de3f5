// One downloaded picture of a post, from its download to its output.
#pragma once

#include <cstdint>
#include <string>

namespace tavrin {

struct Timgdata {
  std::string Label;     // file name from the URL, or FileName when that has no extension
  std::string FileName;  // name of the saved file in the temp folder, as the post's marker names it
  std::string Mime;      // empty when the type was not recognised
  int32_t Size = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  std::string Url;       // where it was downloaded from
  std::string Path;      // the saved file; removed once the post is written
};

}  // namespace tavrin
