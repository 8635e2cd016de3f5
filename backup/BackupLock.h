// A run's hold on its backup's name, so that two runs writing the same backup
// do not race with the last one winning: the second is refused at once.
#pragma once

#include <string>

#include "platform/FileLock.h"

namespace tavrin {

class TBackupLock {
public:
  // Takes the lock beside BackupPath; Held() says whether it was had. Throws
  // when the lock file cannot be made at all (the folder is missing, say).
  explicit TBackupLock(const std::string& BackupPath);
  ~TBackupLock();
  TBackupLock(const TBackupLock&) = delete;
  TBackupLock& operator=(const TBackupLock&) = delete;

  bool Held() const { return lock_.Held(); }
  // ".<backup's file name>.lock" in the backup's folder: hidden, and never taken for a backup.
  static std::string LockFileName(const std::string& BackupPath);

private:
  std::string lockPath_;
  TFileLock lock_;
};

}  // namespace tavrin
