/*
 * Switches the console's output to UTF-8 and back, and builds the arguments from the wide command
 * line instead of main's narrow ones.
 */
#include "platform/Terminal.h"

#include <windows.h>
#include <shellapi.h>

#include <memory>

#include "platform/WideText.h"

namespace tavrin {

// A console answers its mode; a file, a pipe or the NUL device does not.
bool StderrIsTerminal() {
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

TUtf8Terminal::TUtf8Terminal() : previousCodePage_(::GetConsoleOutputCP()) {
  // Without a console the code page reads as 0, and then nothing is changed here or in the
  // destructor.
  if (previousCodePage_ != 0 && previousCodePage_ != CP_UTF8) ::SetConsoleOutputCP(CP_UTF8);
}

TUtf8Terminal::~TUtf8Terminal() {
  if (previousCodePage_ != 0 && previousCodePage_ != CP_UTF8) ::SetConsoleOutputCP(previousCodePage_);
}

std::vector<std::string> ProgramArguments(int /*Count*/, char** /*Values*/) {
  int count = 0;
  // The list is one block, freed by LocalFree; if the call fails it is null and the result stays
  // empty.
  const std::unique_ptr<LPWSTR, decltype(&::LocalFree)> arguments(::CommandLineToArgvW(::GetCommandLineW(), &count),
                                                                  &::LocalFree);
  std::vector<std::string> result;
  for (int i = 1; arguments && i < count; ++i) result.push_back(Utf8FromWide(arguments.get()[i]));
  return result;
}

}  // namespace tavrin
