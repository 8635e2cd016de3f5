#include "platform/RunTempFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace tavrin {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view RunPrefix = "run-";
// A folder is made under a name no cleaner looks at, locked, then renamed, so
// that no cleaner can take it for a left-over in between.
constexpr std::string_view NewPrefix = ".new-";
constexpr const char* LockName = ".lock";

std::runtime_error FolderError(const std::string& What, const std::string& Path, int Error = errno) {
  return std::runtime_error(What + " " + Path + " (" + std::strerror(Error) + ")");
}

}  // namespace

TRunTempFolder::TRunTempFolder(const std::string& TempRoot) {
  static std::atomic<unsigned> counter{0};
  const std::string name = std::to_string(::getpid()) + "-" + std::to_string(++counter);
  const std::string fresh = TempRoot + std::string(NewPrefix) + name;
  std::error_code ec;
  fs::create_directories(TempRoot, ec);
  if (::mkdir(fresh.c_str(), 0700) != 0) throw FolderError("임시 폴더를 만들 수 없습니다:", fresh);
  lock_ = TFileLock(fresh + "/" + LockName, TFileLock::TOpen::CreateIfMissing, 0600);
  if (!lock_.Held()) {
    const auto error = FolderError("임시 폴더를 잠글 수 없습니다:", fresh, lock_.Error());
    lock_ = TFileLock();
    fs::remove_all(fresh, ec);
    throw error;
  }
  const std::string final = TempRoot + std::string(RunPrefix) + name;
  if (::rename(fresh.c_str(), final.c_str()) != 0) {
    const auto error = FolderError("임시 폴더를 만들 수 없습니다:", final);
    lock_ = TFileLock();
    fs::remove_all(fresh, ec);
    throw error;
  }
  path_ = final + "/";
}

TRunTempFolder::~TRunTempFolder() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void RemoveLeftOverRunFolders(const std::string& TempRoot) {
  std::error_code ec;
  fs::directory_iterator it(TempRoot, ec);
  if (ec) return;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    std::error_code typeError;
    if (!it->is_directory(typeError) || !it->path().filename().string().starts_with(RunPrefix)) continue;
    const std::string lock = (it->path() / LockName).string();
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
