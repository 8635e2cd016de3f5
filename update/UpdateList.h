// The maker's update list: lines of "name,version,URL", read byte for byte.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

struct TUpdateEntry {
  std::string Name;     // relative to the program's folder
  std::string Version;  // as GetFileVersionText writes one
  std::string Url;
};

// The entries of exactly three fields, in list order. Lines end in CR LF, CR or
// LF; a line starting with "#" is a comment; fields are split at every comma and
// not trimmed; an empty remainder after the last comma is no field.
std::vector<TUpdateEntry> ParseUpdateList(std::string_view Text);

// Whether Name names a file inside the program's folder: not empty, no drive,
// UNC prefix or colon, not absolute, no ".." that climbs out, not a folder.
// Both "/" and "\" count as separators here.
bool IsNameInsideFolder(std::string_view Name);

}  // namespace tavrin
