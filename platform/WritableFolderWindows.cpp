#include "platform/ProgramFiles.h"

#include <windows.h>

#include "platform/ProcessId.h"
#include "platform/WideText.h"
#include "platform/WindowsHandle.h"

namespace tavrin {

// The folder's attributes say nothing of its permissions (a program folder
// under "Program Files" only lets an administrator write): a file is made there.
bool IsWritableFolder(const std::string& Folder) {
  std::string probe = Folder;
  if (!probe.empty() && probe.back() != '/' && probe.back() != '\\') probe += '/';
  probe += ".tavrin-write-check-" + std::to_string(ThisProcessId());
  const TWindowsHandle file(::CreateFileW(WideFromUtf8(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  return file.IsOpen();
}

}  // namespace tavrin
