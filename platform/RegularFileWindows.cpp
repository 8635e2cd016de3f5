#include "platform/RegularFile.h"

#include <fcntl.h>
#include <io.h>

#include "platform/SharedFile.h"
#include "platform/WideText.h"

namespace tavrin {

namespace {

// A device (a console, a port, a pipe) answers to a file's name too; only a
// file on a disk is one.
bool IsDiskFile(HANDLE Handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  return ::GetFileType(Handle) == FILE_TYPE_DISK && ::GetFileInformationByHandle(Handle, &info) != 0 &&
         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

TRegularFile OpenRegularFile(const std::string& Path) {
  TRegularFile result;
  const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(Path).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    result.Refusal = TRegularFile::TRefusal::Folder;
    return result;
  }
  TSharedOpen opened = OpenSharedFile(Path, GENERIC_READ, OPEN_EXISTING);
  if (!opened.File.IsOpen()) {
    result.Refusal = TRegularFile::TRefusal::CannotOpen;
    result.Error = ErrnoFromSystemError(opened.Error);
    return result;
  }
  if (!IsDiskFile(SystemHandle(opened.File))) {
    result.Refusal = TRegularFile::TRefusal::NotRegular;
    return result;
  }
  result.File.reset(::_fdopen(opened.File.Get(), "rb"));
  if (!result.File) {
    result.Error = errno;
    result.Refusal = TRegularFile::TRefusal::CannotOpen;
    return result;
  }
  opened.File.Release();  // the stream owns it now
  return result;
}

std::optional<uint64_t> RegularFileSize(const TFileDescriptor& File) {
  const HANDLE handle = SystemHandle(File);
  LARGE_INTEGER size{};
  if (handle == INVALID_HANDLE_VALUE || !IsDiskFile(handle) || ::GetFileSizeEx(handle, &size) == 0)
    return std::nullopt;
  return static_cast<uint64_t>(size.QuadPart);
}

}  // namespace tavrin
