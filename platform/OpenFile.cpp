#include "platform/OpenFile.h"

namespace tavrin {

// Paths are bytes here: the UTF-8 text is the name.
TOwnedFile OpenFile(const std::string& Path, const char* Mode) { return TOwnedFile(std::fopen(Path.c_str(), Mode)); }

}  // namespace tavrin
