// A password no one can guess, from the system's cryptographic random source:
// for a post the target blog must keep behind one.
#pragma once

#include <cstddef>
#include <string>

namespace tavrin {

// Letters and digits only, so it can be typed and read back from the blog's editor.
std::string RandomPassword(size_t Length = 12);

}  // namespace tavrin
