// Where the programs find themselves and their home on Windows. Paths are
// read wide, so that a user folder with Korean letters reaches the program
// whole whatever the code page.
#include "platform/Endpoints.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "platform/WideText.h"

namespace tavrin {

namespace {

std::string ForwardSlashes(std::string Path) {
  std::replace(Path.begin(), Path.end(), '\\', '/');
  return Path;
}

std::string Variable(const wchar_t* Name) {
  const wchar_t* value = ::_wgetenv(Name);
  return value != nullptr ? ForwardSlashes(Utf8FromWide(value)) : std::string();
}

}  // namespace

std::string ProgramFile() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return ForwardSlashes(Utf8FromWide(path));
    }
    path.resize(path.size() * 2);
  }
}

std::string AppPath() {
  TAppPathFacts facts;
  facts.HomeVariable = Variable(L"TAVRIN_HOME");
  if (!facts.HomeVariable.empty()) return ChooseAppPath(facts);
  facts.ProgramFolder = ProgramFolder();
  const DWORD mark = ::GetFileAttributesW(WideFromUtf8(facts.ProgramFolder + PortableMarkName).c_str());
  facts.Portable = mark != INVALID_FILE_ATTRIBUTES && (mark & FILE_ATTRIBUTE_DIRECTORY) == 0;
  facts.LocalAppData = Variable(L"LOCALAPPDATA");
  return ChooseAppPath(facts);
}

}  // namespace tavrin
