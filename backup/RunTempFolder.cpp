#include "backup/RunTempFolder.h"

#include <fcntl.h>
#include <sys/file.h>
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

std::runtime_error FolderError(const std::string& What, const std::string& Path) {
  return std::runtime_error(What + " " + Path + " (" + std::strerror(errno) + ")");
}

}  // namespace

TRunTempFolder::TRunTempFolder(const std::string& TempRoot) {
  static std::atomic<unsigned> counter{0};
  const std::string name = std::to_string(::getpid()) + "-" + std::to_string(++counter);
  const std::string fresh = TempRoot + std::string(NewPrefix) + name;
  std::error_code ec;
  fs::create_directories(TempRoot, ec);
  if (::mkdir(fresh.c_str(), 0700) != 0) throw FolderError("임시 폴더를 만들 수 없습니다:", fresh);
  lockFd_ = ::open((fresh + "/" + LockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lockFd_ < 0 || ::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    const auto error = FolderError("임시 폴더를 잠글 수 없습니다:", fresh);
    if (lockFd_ >= 0) ::close(lockFd_);
    fs::remove_all(fresh, ec);
    throw error;
  }
  const std::string final = TempRoot + std::string(RunPrefix) + name;
  if (::rename(fresh.c_str(), final.c_str()) != 0) {
    const auto error = FolderError("임시 폴더를 만들 수 없습니다:", final);
    ::close(lockFd_);
    fs::remove_all(fresh, ec);
    throw error;
  }
  path_ = final + "/";
}

TRunTempFolder::~TRunTempFolder() {
  std::error_code ec;
  fs::remove_all(path_, ec);
  ::close(lockFd_);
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
    const int fd = ::open(lock.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) continue;  // not one of ours
    // A living run holds its lock; the lock of a run that ended went with it.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      std::error_code removeError;
      fs::remove_all(it->path(), removeError);
    }
    ::close(fd);
  }
}

}  // namespace tavrin
