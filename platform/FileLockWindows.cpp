#include "platform/FileLock.h"

#include <cerrno>
#include <utility>

#include "platform/SharedFile.h"
#include "platform/WideText.h"
#include "platform/WindowsHandle.h"

namespace tavrin {

namespace {

// The volume and the file's number: what names one file whatever its path.
bool SameFile(HANDLE One, HANDLE Other) {
  BY_HANDLE_FILE_INFORMATION first{}, second{};
  return ::GetFileInformationByHandle(One, &first) != 0 && ::GetFileInformationByHandle(Other, &second) != 0 &&
         first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
}

// A symbolic link or a junction: a name that stands for another file. Other
// reparse points (cloud placeholders, deduplicated files) are the file itself.
bool IsLink(HANDLE File) {
  FILE_ATTRIBUTE_TAG_INFO tag{};
  return ::GetFileInformationByHandleEx(File, FileAttributeTagInfo, &tag, sizeof tag) != 0 &&
         (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && IsReparseTagNameSurrogate(tag.ReparseTag);
}

}  // namespace

// Permissions have no counterpart here: the file takes its folder's.
TFileLock::TFileLock(const std::string& Path, TOpen Open, unsigned /*Permissions*/) : path_(Path) {
  // A link in the lock's place is opened itself, not followed, and refused:
  // its target would be created or locked instead.
  TSharedOpen opened = OpenSharedFile(path_, GENERIC_READ | GENERIC_WRITE,
                                      Open == TOpen::CreateIfMissing ? OPEN_ALWAYS : OPEN_EXISTING,
                                      FILE_FLAG_OPEN_REPARSE_POINT);
  if (!opened.File.IsOpen()) {
    error_ = ErrnoFromSystemError(opened.Error);
    outcome_ = TOutcome::OpenFailed;
    return;
  }
  if (IsLink(SystemHandle(opened.File))) {
    error_ = ELOOP;
    outcome_ = TOutcome::OpenFailed;
    return;
  }
  // The first byte is what is locked; the system lets the lock go with the
  // handle, also when the holder is killed.
  OVERLAPPED at{};
  if (::LockFileEx(SystemHandle(opened.File), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) ==
      0) {
    const DWORD error = ::GetLastError();
    error_ = ErrnoFromSystemError(error);
    outcome_ = error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? TOutcome::HeldElsewhere
                                                                           : TOutcome::LockFailed;
    return;
  }
  fd_ = std::move(opened.File);
  outcome_ = TOutcome::Held;
}

bool TFileLock::StillNamed() const {
  if (!Held()) return false;
  // Opened for nothing but its identity, so even a file locked or in use answers.
  const TWindowsHandle named(::CreateFileW(WideFromUtf8(path_).c_str(), 0,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return named.IsOpen() && SameFile(SystemHandle(fd_), named.Get());
}

void TFileLock::RemoveAndRelease() {
  if (!Held()) return;
  // Opened with delete sharing, so the name goes while the lock still holds.
  ::DeleteFileW(WideFromUtf8(path_).c_str());
  fd_.Reset();
  outcome_ = TOutcome::None;
}

}  // namespace tavrin
