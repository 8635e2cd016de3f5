#include "platform/FileStream.h"

#include <io.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/SharedFile.h"

namespace tavrin {

namespace {

std::runtime_error FileError(const char* What, const std::string& Path, DWORD Error) {
  return std::runtime_error(std::string(What) + " " + Path + " (" + std::strerror(ErrnoFromSystemError(Error)) + ")");
}

// The C runtime writes at most an int's worth at a time.
constexpr size_t MaxBlock = size_t{1} << 30;

}  // namespace

TFileStream::~TFileStream() { Close(); }

void TFileStream::Create(const std::string& Path) {
  Close();
  TSharedOpen opened = OpenSharedFile(Path, GENERIC_WRITE, CREATE_ALWAYS);
  if (!opened.File.IsOpen()) throw FileError("파일을 만들 수 없습니다:", Path, opened.Error);
  fd_ = opened.File.Release();
  path_ = Path;
  size_ = 0;
}

void TFileStream::Write(std::string_view Bytes) {
  if (fd_ < 0) throw std::runtime_error("파일이 열려 있지 않습니다: " + path_);
  const int64_t total = static_cast<int64_t>(Bytes.size());
  while (!Bytes.empty()) {
    const int written = ::_write(fd_, Bytes.data(), static_cast<unsigned>(std::min(Bytes.size(), MaxBlock)));
    if (written < 0) throw FileError("파일에 쓸 수 없습니다:", path_, ::GetLastError());
    Bytes.remove_prefix(static_cast<size_t>(written));
  }
  size_ += total;
}

void TFileStream::Close() {
  if (fd_ >= 0) {
    ::_close(fd_);
    fd_ = -1;
  }
}

void SaveBytesToFile(const std::string& Path, std::string_view Bytes) {
  TFileStream file;
  file.Create(Path);
  file.Write(Bytes);
}

std::string LoadFileBytes(const std::string& Path) {
  const TSharedOpen opened = OpenSharedFile(Path, GENERIC_READ, OPEN_EXISTING);
  if (!opened.File.IsOpen()) throw FileError("파일을 읽을 수 없습니다:", Path, opened.Error);
  std::string bytes;
  LARGE_INTEGER size{};
  if (::GetFileSizeEx(SystemHandle(opened.File), &size) != 0 && size.QuadPart > 0)
    bytes.reserve(static_cast<size_t>(size.QuadPart));
  char buffer[1 << 16];
  for (;;) {
    const int got = ::_read(opened.File.Get(), buffer, sizeof buffer);
    if (got < 0) throw FileError("파일을 읽을 수 없습니다:", Path, ::GetLastError());
    if (got == 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
  }
  return bytes;
}

}  // namespace tavrin
