#include "platform/ReadFileAt.h"

#include <algorithm>

#include "platform/SharedFile.h"

namespace tavrin {

int64_t ReadFileAt(const TFileDescriptor& File, char* Buffer, size_t Size, uint64_t Offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(Offset & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(Offset >> 32);
  DWORD got = 0;
  const DWORD wanted = static_cast<DWORD>(std::min<size_t>(Size, 1u << 30));
  if (::ReadFile(SystemHandle(File), Buffer, wanted, &got, &at) != 0) return got;
  return ::GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
}

}  // namespace tavrin
