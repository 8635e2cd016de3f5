// Whatever a request's path holds, the names it maps to stay below the root:
// relative, valid UTF-8, no "." or ".." name, no NUL, colon or backslash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "platform/CodePage.h"
#include "webserver/RequestPath.h"

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string path(reinterpret_cast<const char*>(Data), Size);
  for (const auto& name : RequestPathCandidates(path)) {
    FUZZ_CHECK(!name.empty());
    FUZZ_CHECK(MakeValidUtf8(name) == name);
    FUZZ_CHECK(name.find_first_of(std::string_view("\0:\\", 3)) == std::string::npos);
    FUZZ_CHECK(name.front() != '/' && name.back() != '/');
    FUZZ_CHECK(name.find("//") == std::string::npos);
    size_t start = 0;
    while (start <= name.size()) {
      size_t end = name.find('/', start);
      if (end == std::string::npos) end = name.size();
      const std::string_view part(name.data() + start, end - start);
      FUZZ_CHECK(part != "." && part != "..");
      start = end + 1;
    }
  }
  return 0;
}
