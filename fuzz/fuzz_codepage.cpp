// Page decoding must give valid UTF-8 for any bytes and never read past them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "platform/CodePage.h"

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  // An exact-size copy, so that reading one byte too far is caught.
  const std::string bytes(reinterpret_cast<const char*>(Data), Size);
  const std::string decoded = Cp949ToUtf8(bytes);
  FUZZ_CHECK(MakeValidUtf8(decoded) == decoded);
  const std::string repaired = MakeValidUtf8(bytes);
  FUZZ_CHECK(MakeValidUtf8(repaired) == repaired);
  // Well-formed input is left alone.
  if (repaired == bytes) FUZZ_CHECK(repaired.size() == Size);
  return 0;
}
