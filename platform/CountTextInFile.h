// How often a text stands in a file, read in pieces so a large file costs no memory.
#pragma once

#include <string>
#include <string_view>

namespace tavrin {

// Occurrences of Text (not empty) in the file at Path, none overlapping
// another; -1 when the file cannot be opened.
int CountTextInFile(const std::string& Path, std::string_view Text);

}  // namespace tavrin
