/*
 * Opens a file through CreateFileW and turns the system handle into a C runtime descriptor.
 * Exactly one object owns the handle at each step: TWindowsHandle until the conversion succeeds,
 * TFileDescriptor afterwards. Failures come back as system error codes, which ErrnoFromSystemError
 * translates for callers that think in errno.
 */
#include "platform/SharedFile.h"

#include <fcntl.h>
#include <io.h>

#include <cerrno>

#include "platform/WideText.h"
#include "platform/WindowsHandle.h"

namespace tavrin {

TSharedOpen OpenSharedFile(const std::string& Path, DWORD Access, DWORD Disposition, DWORD Flags) {
  TSharedOpen opened;
  TWindowsHandle handle(::CreateFileW(WideFromUtf8(Path).c_str(), Access,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, Disposition,
                                      FILE_ATTRIBUTE_NORMAL | Flags, nullptr));
  if (!handle.IsOpen()) {
    opened.Error = ::GetLastError();
    return opened;
  }
  int mode = _O_BINARY | _O_NOINHERIT;
  // Only the generic bits count: read and write together give _O_RDWR, while access without
  // GENERIC_WRITE, such as DELETE alone, gives _O_RDONLY.
  if ((Access & GENERIC_WRITE) != 0) mode |= (Access & GENERIC_READ) != 0 ? _O_RDWR : _O_WRONLY;
  else mode |= _O_RDONLY;
  const int descriptor = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle.Get()), mode);
  if (descriptor < 0) {
    // _open_osfhandle reports through errno, not GetLastError, so a fixed code is set here; the
    // handle still closes itself on return.
    opened.Error = ERROR_TOO_MANY_OPEN_FILES;
    return opened;
  }
  // Without this, both objects would close the same handle.
  handle.Release();  // the descriptor owns it now
  opened.File = TFileDescriptor(descriptor);
  return opened;
}

HANDLE SystemHandle(const TFileDescriptor& File) {
  return reinterpret_cast<HANDLE>(::_get_osfhandle(File.Get()));
}

int ErrnoFromSystemError(DWORD Error) {
  switch (Error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_DRIVE: return ENOENT;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_NOT_SAME_DEVICE: return EXDEV;
    case ERROR_CANT_RESOLVE_FILENAME: return ELOOP;
    // Zero lands here too, so call this only after a failure.
    default: return EIO;
  }
}

}  // namespace tavrin
