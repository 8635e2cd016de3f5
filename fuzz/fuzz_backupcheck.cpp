// The backup file check on any bytes: it never fails itself, and what it lists it
// also counts.
#include "formats/tattertools/TattertoolsCheck.h"
#include "fuzz/FileCheckOracle.h"

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  CheckFileOnBytes(Data, Size, "backup", [](const std::string& Path) { return CheckTattertoolsFile(Path); });
  return 0;
}
