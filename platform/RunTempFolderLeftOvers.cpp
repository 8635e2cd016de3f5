#include "platform/RunTempFolder.h"
#include "platform/Utf8Path.h"

#include <filesystem>

namespace tavrin {

namespace fs = std::filesystem;

void RemoveLeftOverRunFolders(const std::string& TempRoot) {
  std::error_code ec;
  fs::directory_iterator it(Utf8Path(TempRoot), ec);
  if (ec) return;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    std::error_code typeError;
    if (!it->is_directory(typeError) || !Utf8Text(it->path().filename()).starts_with(TRunTempFolder::RunPrefix)) continue;
    const std::string lock = Utf8Text(it->path() / TRunTempFolder::LockName);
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
