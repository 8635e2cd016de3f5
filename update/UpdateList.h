// The maker's update list: lines of "name,version,URL", read byte for byte.
// After the URL an entry may carry, once each and in any order, "downgrade"
// (it may bring back an older version) and "size=N" (the file's size in bytes,
// so a longer download stops at once).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

struct TUpdateEntry {
  std::string Name;     // relative to the program's folder
  std::string Version;  // as GetFileVersionText writes one
  std::string Url;
  bool Downgrade = false;  // the maker means to replace a newer installed file
  std::optional<int64_t> Size;  // the file's listed size in bytes
};

// The entries of three fields and at most one "downgrade" and one "size=N"
// (N plain decimal digits) after them, in list order. Lines end in CR LF, CR or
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
