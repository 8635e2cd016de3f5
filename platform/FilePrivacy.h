// Whether other users of the machine may read an open file, for files that
// hold a secret (the owner's login cookies).
#pragma once

#include <cstdio>
#include <optional>

namespace tavrin {

// True when the file's group or everyone may read it; none where the system's
// access lists are not read (Windows, where a file under the user's own
// folder is the user's alone unless shared on purpose).
std::optional<bool> OthersMayRead(std::FILE* File);

}  // namespace tavrin
