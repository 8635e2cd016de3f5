#include "platform/RunTempFolder.h"

#include <windows.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "platform/ProcessId.h"
#include "platform/SharedFile.h"
#include "platform/WideText.h"
#include "platform/Utf8Path.h"

namespace tavrin {

namespace {

namespace fs = std::filesystem;

std::runtime_error FolderError(const std::string& What, const std::string& Path, int Error) {
  return std::runtime_error(What + " " + Path + " (" + std::strerror(Error) + ")");
}

}  // namespace

// A folder that holds an open file cannot be renamed here, so the folder is
// made under its final name: a cleaner that comes before its lock file exists
// finds no lock and leaves it, as any folder that is not a run's.
TRunTempFolder::TRunTempFolder(const std::string& TempRoot) {
  static std::atomic<unsigned> counter{0};
  const std::string name = std::to_string(ThisProcessId()) + "-" + std::to_string(++counter);
  const std::string final = TempRoot + std::string(RunPrefix) + name;
  std::error_code ec;
  fs::create_directories(Utf8Path(TempRoot), ec);
  if (::CreateDirectoryW(WideFromUtf8(final).c_str(), nullptr) == 0)
    throw FolderError("임시 폴더를 만들 수 없습니다:", final, ErrnoFromSystemError(::GetLastError()));
  lock_ = TFileLock(final + "/" + std::string(LockName), TFileLock::TOpen::CreateIfMissing, 0600);
  if (!lock_.Held()) {
    const auto error = FolderError("임시 폴더를 잠글 수 없습니다:", final, lock_.Error());
    lock_ = TFileLock();
    fs::remove_all(Utf8Path(final), ec);
    throw error;
  }
  path_ = final + "/";
}

// A folder goes only once nothing in it is open, the lock file included.
TRunTempFolder::~TRunTempFolder() {
  lock_ = TFileLock();
  std::error_code ec;
  fs::remove_all(Utf8Path(path_), ec);
}

}  // namespace tavrin
