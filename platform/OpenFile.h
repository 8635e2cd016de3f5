// A C stream on a file named by the program's UTF-8 text: fopen takes the
// system's narrow encoding, which on Windows turns a Korean name into another.
#pragma once

#include <string>

#include "platform/OwnedFile.h"

namespace tavrin {

// Null when the file cannot be opened (errno says why). Mode as fopen's.
TOwnedFile OpenFile(const std::string& Path, const char* Mode);

}  // namespace tavrin
