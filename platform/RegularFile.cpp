#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tavrin {

TRegularFile OpenRegularFile(const std::string& Path) {
  TRegularFile result;
  const int descriptor = ::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    result.Refusal = TRegularFile::TRefusal::CannotOpen;
    result.Error = errno;
    return result;
  }
  struct stat info {};
  if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(descriptor);
    result.Refusal = S_ISDIR(info.st_mode) ? TRegularFile::TRefusal::Folder : TRegularFile::TRefusal::NotRegular;
    return result;
  }
  ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  result.File.reset(::fdopen(descriptor, "rb"));
  if (!result.File) {
    result.Error = errno;
    ::close(descriptor);
    result.Refusal = TRegularFile::TRefusal::CannotOpen;
  }
  return result;
}

std::optional<uint64_t> RegularFileSize(const TFileDescriptor& File) {
  struct stat info {};
  if (::fstat(File.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<uint64_t>(info.st_size);
}

}  // namespace tavrin
