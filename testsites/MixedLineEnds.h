// The real sites' pages mixed line ends; the stand-ins do too.
#pragma once

#include <string>
#include <string_view>

namespace tavrin::testsites {

// Replaces each LF of Text by CR LF, LF and CR in turn. An empty line after a
// CR gets CR LF, so the number of lines stays the same for every reader.
std::string MixLineEnds(std::string_view Text);

}  // namespace tavrin::testsites
