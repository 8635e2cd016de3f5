/*
 * Answers through access(), which judges write permission by the real user.
 */
#include "platform/ProgramFiles.h"

#include <unistd.h>

namespace tavrin {

bool IsWritableFolder(const std::string& Folder) { return ::access(Folder.c_str(), W_OK) == 0; }

}  // namespace tavrin
