// The program version reader on any file: it reads headers at offsets the
// file itself names, so it must stay inside the file and give either "" or
// four dotted numbers.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "platform/ProgramFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const int fd = memfd_create("version-note", 0);
  FUZZ_CHECK(fd >= 0);
  FUZZ_CHECK(ftruncate(fd, 0) == 0);
  FUZZ_CHECK(pwrite(fd, Data, Size, 0) == static_cast<ssize_t>(Size));
  const std::string version = tavrin::GetFileVersionText("/proc/self/fd/" + std::to_string(fd));
  if (!version.empty()) {
    int dots = 0;
    for (char c : version) {
      FUZZ_CHECK(c == '.' || (c >= '0' && c <= '9'));
      dots += c == '.';
    }
    FUZZ_CHECK(dots == 3);
  }
  return 0;
}
