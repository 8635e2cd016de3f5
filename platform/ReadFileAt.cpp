#include "platform/ReadFileAt.h"

#include <unistd.h>

#include <cerrno>

namespace tavrin {

int64_t ReadFileAt(const TFileDescriptor& File, char* Buffer, size_t Size, uint64_t Offset) {
  ssize_t got = 0;
  do got = ::pread(File.Get(), Buffer, Size, static_cast<off_t>(Offset));
  while (got < 0 && errno == EINTR);
  return got;
}

}  // namespace tavrin
