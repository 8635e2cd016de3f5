// The WordPress export check on any bytes: it never fails itself, and what it lists it
// also counts.
#include "formats/wordpress/WxrCheck.h"
#include "fuzz/FileCheckOracle.h"

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  CheckFileOnBytes(Data, Size, "wxr", [](const std::string& Path) { return CheckWxrFile(Path); });
  return 0;
}
