#include "platform/RunTempFolder.h"

#include <filesystem>

namespace tavrin {

namespace fs = std::filesystem;

void RemoveLeftOverRunFolders(const std::string& TempRoot) {
  std::error_code ec;
  fs::directory_iterator it(TempRoot, ec);
  if (ec) return;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    std::error_code typeError;
    if (!it->is_directory(typeError) || !it->path().filename().string().starts_with(TRunTempFolder::RunPrefix)) continue;
    const std::string lock = (it->path() / TRunTempFolder::LockName).string();
    const TFileLock held(lock, TFileLock::TOpen::ExistingOnly);
    if (held.Outcome() == TFileLock::TOutcome::OpenFailed) continue;  // not one of ours
    // A living run holds its lock; the lock of a run that ended went with it.
    if (held.Held()) {
      std::error_code removeError;
      fs::remove_all(it->path(), removeError);
    }
  }
}

}  // namespace tavrin
