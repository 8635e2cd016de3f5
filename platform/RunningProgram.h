// Whether a program file is in use by a running process: a program file that
// runs cannot be replaced on every system.
#pragma once

#include <string>

namespace tavrin {

// Whether a process other than this one runs from the program file at Path
// (a full, resolved path).
bool IsRunningProgram(const std::string& Path);

}  // namespace tavrin
