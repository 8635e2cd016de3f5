/*
 * Writes and reads whole files through POSIX descriptors, turning a failed open, read or write
 * into an exception with the path and the system's reason. A stream must be created before it is
 * written; its destructor closes it, so SaveBytesToFile leaves nothing open when a write throws.
 */
#include "platform/FileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace tavrin {

namespace {

std::runtime_error FileError(const char* What, const std::string& Path, int Error) {
  return std::runtime_error(std::string(What) + " " + Path + " (" + std::strerror(Error) + ")");
}

void WriteAll(int Fd, std::string_view Bytes, const std::string& Path) {
  while (!Bytes.empty()) {
    const ssize_t written = ::write(Fd, Bytes.data(), Bytes.size());
    if (written < 0) {
      // A signal that came before any byte was written is no failure; the same bytes are tried
      // again.
      if (errno == EINTR) continue;
      throw FileError("파일에 쓸 수 없습니다:", Path, errno);
    }
    // write may take fewer bytes than offered: 10 offered and 4 taken leave 6 for the next round.
    Bytes.remove_prefix(static_cast<size_t>(written));
  }
}

// Closes the descriptor on each way out of LoadFileBytes, the throws included.
struct FdGuard {
  int fd;
  ~FdGuard() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

TFileStream::~TFileStream() { Close(); }

void TFileStream::Create(const std::string& Path) {
  // A stream used for a second file must give up the first descriptor here, or it would stay open.
  Close();
  fd_ = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) throw FileError("파일을 만들 수 없습니다:", Path, errno);
  path_ = Path;
  size_ = 0;
}

void TFileStream::Write(std::string_view Bytes) {
  if (fd_ < 0) throw std::runtime_error("파일이 열려 있지 않습니다: " + path_);
  WriteAll(fd_, Bytes, path_);
  size_ += static_cast<int64_t>(Bytes.size());
}

void TFileStream::Close() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

void SaveBytesToFile(const std::string& Path, std::string_view Bytes) {
  TFileStream file;
  file.Create(Path);
  file.Write(Bytes);
}

std::string LoadFileBytes(const std::string& Path) {
  const FdGuard guard{::open(Path.c_str(), O_RDONLY | O_CLOEXEC)};
  const int fd = guard.fd;
  if (fd < 0) throw FileError("파일을 읽을 수 없습니다:", Path, errno);
  std::string bytes;
  struct stat info {};
  // The size only reserves memory. Reading goes on to the end, so a file that reports 0 bytes is
  // still read whole.
  if (::fstat(fd, &info) == 0 && info.st_size > 0) bytes.reserve(static_cast<size_t>(info.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw FileError("파일을 읽을 수 없습니다:", Path, errno);
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
  }
  return bytes;
}

}  // namespace tavrin
