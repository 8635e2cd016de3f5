// Signature and key texts from the network or a setting: the reader stays
// inside its input whatever the lines hold, and every refusal says why.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "platform/Minisign.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const int fd = memfd_create("signed-file", 0);
  FUZZ_CHECK(fd >= 0);
  const std::string_view input(reinterpret_cast<const char*>(Data), Size);
  // First line: a public key; the rest: the signature file's text. The file is fixed.
  const size_t cut = input.find('\n');
  const std::string_view keyText = input.substr(0, cut);
  const std::string_view signature = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);
  static const bool written = pwrite(fd, "update file", 11, 0) == 11;
  FUZZ_CHECK(written);
  const auto key = tavrin::ParseMinisignPublicKey(keyText);
  tavrin::TMinisignKey fallback;
  const auto check = tavrin::VerifyMinisignFile(key ? *key : fallback, "/proc/self/fd/" + std::to_string(fd), signature);
  FUZZ_CHECK(check.Valid || !check.Reason.empty());
  return 0;
}
