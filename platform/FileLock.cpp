#include "platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <utility>

namespace tavrin {

TFileLock::TFileLock(const std::string& Path, TOpen Open, unsigned Permissions) : path_(Path) {
  // A link in the lock's place is not followed: its target would be created or locked instead.
  const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (Open == TOpen::CreateIfMissing ? O_CREAT : 0);
  TFileDescriptor fd(::open(path_.c_str(), flags, static_cast<mode_t>(Permissions)));
  if (!fd.IsOpen()) {
    error_ = errno;
    outcome_ = TOutcome::OpenFailed;
    return;
  }
  if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
    error_ = errno;
    outcome_ = error_ == EWOULDBLOCK ? TOutcome::HeldElsewhere : TOutcome::LockFailed;
    return;
  }
  fd_ = std::move(fd);
  outcome_ = TOutcome::Held;
}

bool TFileLock::StillNamed() const {
  struct stat opened {}, named {};
  return Held() && ::fstat(fd_.Get(), &opened) == 0 && ::stat(path_.c_str(), &named) == 0 &&
         opened.st_ino == named.st_ino && opened.st_dev == named.st_dev;
}

void TFileLock::RemoveAndRelease() {
  if (!Held()) return;
  ::unlink(path_.c_str());
  fd_.Reset();
  outcome_ = TOutcome::None;
}

}  // namespace tavrin
