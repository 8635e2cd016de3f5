// Windows only: files opened the way every file of the programs is opened on
// Windows, so that others may still read it, and rename or delete it (a backup
// being served can still be replaced by the next run), handed over as C
// runtime descriptors so the rest reads the same as on other systems.
#pragma once

#include <windows.h>

#include <string>

#include "platform/FileDescriptor.h"

namespace tavrin {

struct TSharedOpen {
  TFileDescriptor File;
  DWORD Error = 0;  // the system's error when File is not open
};

// Access and Disposition as CreateFileW takes them; Flags beside the normal attribute.
TSharedOpen OpenSharedFile(const std::string& Path, DWORD Access, DWORD Disposition, DWORD Flags = 0);
// The system handle behind a descriptor of OpenSharedFile (or any C runtime one).
HANDLE SystemHandle(const TFileDescriptor& File);
// The C library's error number that stands closest to the system's error.
int ErrnoFromSystemError(DWORD Error);

}  // namespace tavrin
