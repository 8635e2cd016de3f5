#include "platform/ReplaceFile.h"

#include <windows.h>

#include <filesystem>

#include "platform/WideText.h"
#include "platform/WorkingFile.h"

namespace tavrin {

void ReplaceFileByRename(const std::string& From, const std::string& To) {
  std::error_code error;
  ReplaceFileByRename(From, To, error);
  if (error) throw std::filesystem::filesystem_error("파일을 바꿀 수 없습니다", From, To, error);
}

void ReplaceFileByRename(const std::string& From, const std::string& To, std::error_code& Error) noexcept {
  Error.clear();
  try {
    const std::wstring from = WideFromUtf8(From), to = WideFromUtf8(To);
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0) return;
    const DWORD refused = ::GetLastError();
    if (refused != ERROR_ACCESS_DENIED && refused != ERROR_SHARING_VIOLATION) {
      Error.assign(static_cast<int>(refused), std::system_category());
      return;
    }
    // Open (with delete sharing) or running: such a file may still be renamed.
    const std::wstring aside = WideFromUtf8(WorkingFileName(To));
    if (::MoveFileExW(to.c_str(), aside.c_str(), 0) == 0) {
      Error.assign(static_cast<int>(refused), std::system_category());
      return;
    }
    if (::MoveFileExW(from.c_str(), to.c_str(), 0) == 0) {
      Error.assign(static_cast<int>(::GetLastError()), std::system_category());
      ::MoveFileExW(aside.c_str(), to.c_str(), 0);
      return;
    }
    // Gone once its last reader lets go; a running program's file stays for RemoveReplacedFiles.
    ::DeleteFileW(aside.c_str());
  } catch (...) {
    Error = std::make_error_code(std::errc::not_enough_memory);
  }
}

void RemoveReplacedFiles(const std::string& Folder) { RemoveStaleWorkingFilesIn(Folder); }

}  // namespace tavrin
