// Replaces text: one pass that builds the result, so a text with many
// occurrences costs no more than one copy of it.
#pragma once

#include <string>
#include <string_view>

namespace tavrin {

// Every Find in Text becomes Replacement, left to right; what Replacement
// brings in is not searched again. With NoCase, Find (lower case) is looked
// for in a lower-cased copy of Text, so only A to Z fold. Nothing changes for
// an empty Find.
void ReplaceAll(std::string& Text, std::string_view Find, std::string_view Replacement, bool NoCase = false);

}  // namespace tavrin
