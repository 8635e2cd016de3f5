// Reading an open file at an offset without moving its position, so that
// several readers can share one file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/FileDescriptor.h"

namespace tavrin {

// Bytes read (0 at the end of the file), or -1 when the file cannot be read.
int64_t ReadFileAt(const TFileDescriptor& File, char* Buffer, size_t Size, uint64_t Offset);

}  // namespace tavrin
