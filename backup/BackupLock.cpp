#include "backup/BackupLock.h"
#include "platform/Utf8Path.h"

#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace tavrin {

std::string TBackupLock::LockFileName(const std::string& BackupPath) {
  const std::filesystem::path backup = Utf8Path(BackupPath);
  return Utf8Text(backup.parent_path() / Utf8Path("." + Utf8Text(backup.filename()) + ".lock"));
}

TBackupLock::TBackupLock(const std::string& BackupPath) : lockPath_(LockFileName(BackupPath)) {
  // The holder removes the file when done; a run that opened it just before
  // would then hold a lock on a name nobody sees. So the lock counts only
  // while the name still leads to the file that was locked.
  for (;;) {
    TFileLock lock(lockPath_, TFileLock::TOpen::CreateIfMissing, 0644);
    switch (lock.Outcome()) {
      case TFileLock::TOutcome::OpenFailed:
        throw std::runtime_error("잠금 파일을 만들 수 없습니다: " + lockPath_ + " (" + std::strerror(lock.Error()) + ")");
      case TFileLock::TOutcome::LockFailed:
        throw std::runtime_error("잠글 수 없습니다: " + lockPath_ + " (" + std::strerror(lock.Error()) + ")");
      case TFileLock::TOutcome::HeldElsewhere: return;  // another run holds it
      case TFileLock::TOutcome::Held:
        if (lock.StillNamed()) {
          lock_ = std::move(lock);
          return;
        }
        break;
      case TFileLock::TOutcome::None: break;  // never the outcome of a try
    }
  }
}

// Removed while still held, so no other run can take the old file for the lock.
TBackupLock::~TBackupLock() { lock_.RemoveAndRelease(); }

}  // namespace tavrin
