// The maker's update list: lines of "name,version,URL", read byte for byte; a
// fourth field "downgrade" lets an entry bring back an older version.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

struct TUpdateEntry {
  std::string Name;     // relative to the program's folder
  std::string Version;  // as GetFileVersionText writes one
  std::string Url;
  bool Downgrade = false;  // the maker means to replace a newer installed file
};

// The entries of exactly three fields (or four, the fourth "downgrade"), in list order. Lines end in CR LF, CR or
// LF; a line starting with "#" is a comment; fields are split at every comma and
// not trimmed; an empty remainder after the last comma is no field.
std::vector<TUpdateEntry> ParseUpdateList(std::string_view Text);

// Whether Name names a file inside the program's folder: not empty, no drive,
// UNC prefix or colon, not absolute, no ".." that climbs out, not a folder.
// Both "/" and "\" count as separators here.
bool IsNameInsideFolder(std::string_view Name);

// Whether the installer can put Name in place: a file directly in the program's
// folder (it looks there only), no separator, not "." or "..".
bool IsInstallableName(std::string_view Name);

}  // namespace tavrin
