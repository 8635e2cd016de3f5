// Turns the path of a request into a file name below the document root, or
// refuses it. The result never climbs out of the root by its text; symbolic
// links are the caller's to check on the file system.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

// RawPath is the request's path as sent (percent escapes intact, no query).
// Gives the candidate names, relative to the root and "/"-separated, in the
// order to try: the decoded bytes as UTF-8 (what browsers send), then as CP949
// (what older clients send for a Korean name). Empty when the path is refused:
// NUL, a colon, a drive or UNC prefix, ".." above the root, nothing left (the
// root itself), or bytes that are text in neither encoding. "/" and "\", plain
// or encoded, both separate names.
std::vector<std::string> RequestPathCandidates(std::string_view RawPath);

}  // namespace tavrin
