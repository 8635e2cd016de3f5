#include "platform/RootFolder.h"

#include <cerrno>
#include <cwctype>

#include "platform/SharedFile.h"
#include "platform/WideText.h"
#include "platform/WindowsHandle.h"

namespace tavrin {

namespace {

constexpr std::string_view DeviceNames[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4",
                                            "COM5", "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3",
                                            "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9", "CONIN$", "CONOUT$"};

bool IsDeviceName(std::string_view Part) {
  const std::string_view stem = Part.substr(0, Part.find('.'));
  for (const std::string_view device : DeviceNames) {
    if (stem.size() != device.size()) continue;
    bool same = true;
    for (size_t i = 0; i < stem.size() && same; ++i)
      same = static_cast<char>(std::towupper(static_cast<unsigned char>(stem[i]))) == device[i];
    if (same) return true;
  }
  return false;
}

// Names the system would read as something else than the file they spell: a
// drive or a file's stream (":"), another separator, a device whatever its
// extension, a part whose final dots or blanks the system drops (so that
// "x.part." would open "x.part").
bool IsPlainName(std::string_view Name) {
  if (Name.empty() || Name.find_first_of("\\:*?\"<>|") != std::string_view::npos) return false;
  while (!Name.empty()) {
    const size_t slash = Name.find('/');
    const std::string_view part = Name.substr(0, slash);
    if (part.empty() || part.back() == '.' || part.back() == ' ' || IsDeviceName(part)) return false;
    if (slash == std::string_view::npos) break;
    Name.remove_prefix(slash + 1);
  }
  return true;
}

// The path the system reached after every link, without the "\\?\" prefix.
std::wstring FinalPath(HANDLE Handle) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetFinalPathNameByHandleW(Handle, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(length + 1);
  }
  return path;
}

std::wstring FolderFinalPath(const std::filesystem::path& Path) {
  const TWindowsHandle folder(::CreateFileW(Path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!folder.IsOpen()) return {};
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileInformationByHandle(folder.Get(), &info) == 0 || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    return {};
  return FinalPath(folder.Get());
}

bool IsBelow(std::wstring_view Path, std::wstring_view Root) {
  return Path.size() > Root.size() + 1 && Path.starts_with(Root) && Path[Root.size()] == L'\\';
}

}  // namespace

// The folder is held by its final path; what it holds is checked against it
// after the system has followed every link.
TRootFolder::TRootFolder(const std::filesystem::path& Path) : path_(FolderFinalPath(Path)) {}

TRootFolder::TOpened TRootFolder::OpenForReading(std::string_view Name) const {
  TOpened opened;
  if (path_.empty() || !IsPlainName(Name)) {
    opened.Error = ENOENT;
    return opened;
  }
  const std::wstring root = path_.native();
  std::wstring full = root + L'\\' + WideFromUtf8(Name);
  for (wchar_t& c : full)
    if (c == L'/') c = L'\\';
  // Backup semantics so that a folder opens too, and is then refused as no file.
  TSharedOpen file = OpenSharedFile(Utf8FromWide(full), GENERIC_READ, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
  if (!file.File.IsOpen()) {
    opened.Error = ErrnoFromSystemError(file.Error);
    return opened;
  }
  const std::wstring real = FinalPath(SystemHandle(file.File));
  if (real.empty() || !IsBelow(real, root)) {
    opened.Error = EXDEV;
    return opened;
  }
  opened.File = std::move(file.File);
  opened.RealName = Utf8FromWide(std::wstring_view(real).substr(real.rfind(L'\\') + 1));
  return opened;
}

}  // namespace tavrin
