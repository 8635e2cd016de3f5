#include "platform/ProcessId.h"

#include <windows.h>

#include "platform/WindowsHandle.h"

namespace tavrin {

int ThisProcessId() { return static_cast<int>(::GetCurrentProcessId()); }

bool ProcessMayBeRunning(int Id) {
  const TWindowsHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(Id)));
  if (!process.IsOpen()) return ::GetLastError() != ERROR_INVALID_PARAMETER;  // no such process
  // A process that ended lives on as long as someone holds it.
  DWORD code = 0;
  return ::GetExitCodeProcess(process.Get(), &code) == 0 || code == STILL_ACTIVE;
}

}  // namespace tavrin
