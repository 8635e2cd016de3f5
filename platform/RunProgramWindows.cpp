#include "platform/RunProgram.h"

#include <windows.h>

#include "platform/WideText.h"
#include "platform/WindowsHandle.h"

namespace tavrin {

void RunProgram(const std::vector<std::string>& Arguments, bool Show) {
  if (Arguments.empty() || Arguments.front().empty()) return;
  // The program is named on its own as well, so that nothing in the line can
  // make the system look for another one ("C:\Program" for "C:\Program Files\...").
  const std::wstring program = WideFromUtf8(Arguments.front());
  std::wstring line = WideFromUtf8(QuoteCommandLine(Arguments));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(Show ? SW_SHOWNORMAL : SW_HIDE);
  PROCESS_INFORMATION started{};
  // No handle of the caller, no console of the caller (so its Ctrl-C or its
  // closing does not take the new program along), the caller's environment and folder.
  if (::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE,
                       CREATE_NEW_PROCESS_GROUP | DETACHED_PROCESS, nullptr, nullptr,
                       &startup, &started) == 0)
    return;
  // Nobody waits for the program.
  const TWindowsHandle process(started.hProcess), thread(started.hThread);
}

}  // namespace tavrin
