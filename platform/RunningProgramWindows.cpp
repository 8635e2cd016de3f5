#include "platform/RunningProgram.h"

#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cwctype>

#include "platform/WideText.h"
#include "platform/WindowsHandle.h"

namespace tavrin {

namespace {

// File names here are the same in any letter case and with either slash.
std::wstring Comparable(std::wstring Path) {
  for (wchar_t& c : Path) c = c == L'/' ? L'\\' : static_cast<wchar_t>(std::towlower(c));
  return Path;
}

std::wstring ProcessFile(DWORD Id) {
  const TWindowsHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, Id));
  if (!process.IsOpen()) return {};
  std::wstring path(32768, L'\0');
  DWORD length = static_cast<DWORD>(path.size());
  if (::QueryFullProcessImageNameW(process.Get(), 0, path.data(), &length) == 0) return {};
  path.resize(length);
  return path;
}

}  // namespace

bool IsRunningProgram(const std::string& Path) {
  // The installer itself is not in the way: it has read its file already and
  // does not run it again, so an update of it goes in at once.
  const DWORD self = ::GetCurrentProcessId();
  const std::wstring wanted = Comparable(WideFromUtf8(Path));
  const TWindowsHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot.IsOpen()) return false;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = ::Process32FirstW(snapshot.Get(), &entry); more; more = ::Process32NextW(snapshot.Get(), &entry)) {
    if (entry.th32ProcessID == self || entry.th32ProcessID == 0) continue;
    if (Comparable(ProcessFile(entry.th32ProcessID)) == wanted) return true;
  }
  return false;
}

}  // namespace tavrin
