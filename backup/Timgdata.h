// One downloaded picture of a post, from its download to its attachment line.
#pragma once

#include <cstdint>
#include <string>

namespace tavrin {

struct Timgdata {
  std::string Label;     // file name from the URL, or FileName when that has no extension
  std::string FileName;  // name of the saved file in the temp folder
  std::string Mime;      // empty when the type was not recognised
  int32_t Size = 0;
  int32_t Width = 0;
  int32_t Height = 0;
};

}  // namespace tavrin
