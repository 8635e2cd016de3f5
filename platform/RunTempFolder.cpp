#include "platform/RunTempFolder.h"

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "platform/ProcessId.h"

namespace tavrin {

namespace {

namespace fs = std::filesystem;

// A folder is made under a name no cleaner looks at, locked, then renamed, so
// that no cleaner can take it for a left-over in between.
constexpr std::string_view NewPrefix = ".new-";

std::runtime_error FolderError(const std::string& What, const std::string& Path, int Error = errno) {
  return std::runtime_error(What + " " + Path + " (" + std::strerror(Error) + ")");
}

}  // namespace

TRunTempFolder::TRunTempFolder(const std::string& TempRoot) {
  static std::atomic<unsigned> counter{0};
  const std::string name = std::to_string(ThisProcessId()) + "-" + std::to_string(++counter);
  const std::string fresh = TempRoot + std::string(NewPrefix) + name;
  std::error_code ec;
  fs::create_directories(TempRoot, ec);
  if (::mkdir(fresh.c_str(), 0700) != 0) throw FolderError("임시 폴더를 만들 수 없습니다:", fresh);
  lock_ = TFileLock(fresh + "/" + std::string(LockName), TFileLock::TOpen::CreateIfMissing, 0600);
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

}  // namespace tavrin
