#include "backup/BackupLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace tavrin {

std::string TBackupLock::LockFileName(const std::string& BackupPath) {
  const std::filesystem::path backup(BackupPath);
  return (backup.parent_path() / ("." + backup.filename().string() + ".lock")).string();
}

TBackupLock::TBackupLock(const std::string& BackupPath) : lockPath_(LockFileName(BackupPath)) {
  // The holder removes the file when done; a run that opened it just before
  // would then hold a lock on a name nobody sees. So the lock counts only
  // while the name still leads to the file that was locked.
  for (;;) {
    TFileDescriptor fd(::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    if (!fd.IsOpen())
      throw std::runtime_error("잠금 파일을 만들 수 없습니다: " + lockPath_ + " (" + std::strerror(errno) + ")");
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK) return;  // another run holds it
      throw std::runtime_error("잠글 수 없습니다: " + lockPath_ + " (" + std::strerror(errno) + ")");
    }
    struct stat opened {}, named {};
    if (::fstat(fd.Get(), &opened) == 0 && ::stat(lockPath_.c_str(), &named) == 0 && opened.st_ino == named.st_ino &&
        opened.st_dev == named.st_dev) {
      fd_ = std::move(fd);
      return;
    }
  }
}

TBackupLock::~TBackupLock() {
  if (!Held()) return;
  // Removed while still held, so no other run can take the old file for the lock.
  ::unlink(lockPath_.c_str());
  fd_.Reset();
}

}  // namespace tavrin
