#include "platform/FilePrivacy.h"

#include <sys/stat.h>

namespace tavrin {

std::optional<bool> OthersMayRead(std::FILE* File) {
  struct stat info {};
  if (File == nullptr || ::fstat(::fileno(File), &info) != 0) return std::nullopt;
  return (info.st_mode & (S_IRGRP | S_IROTH)) != 0;
}

}  // namespace tavrin
