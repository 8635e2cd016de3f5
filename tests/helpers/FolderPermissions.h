// Whether a folder's permission bits keep this test out of it: not for root,
// and not on Windows, where they stand for a file's read-only mark only.
#pragma once

#ifndef _WIN32
#include <unistd.h>
#endif

namespace tavrin::test {

inline bool FolderPermissionsHold() {
#ifdef _WIN32
  return false;
#else
  return ::geteuid() != 0;
#endif
}

}  // namespace tavrin::test
