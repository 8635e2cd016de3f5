// Opening a file for reading only when it is a regular file: a named pipe or a
// device given where a file is expected must neither hold the reader nor be
// read as one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/FileDescriptor.h"
#include "platform/OwnedFile.h"

namespace tavrin {

struct TRegularFile {
  enum class TRefusal { None, CannotOpen, Folder, NotRegular };
  TOwnedFile File;  // set when Refusal is None
  TRefusal Refusal = TRefusal::None;
  int Error = 0;  // the system's error number with CannotOpen
};

// Opens Path without waiting, then reads it blocking once it is known to be a regular file.
TRegularFile OpenRegularFile(const std::string& Path);

// The size of the open file when it is a regular file; none for anything else.
std::optional<uint64_t> RegularFileSize(const TFileDescriptor& File);

}  // namespace tavrin
