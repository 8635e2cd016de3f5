// A 64-bit fingerprint of bytes (FNV-1a), fed in pieces, to tell whether a
// file is still the one Tavrin wrote. Not for secrets: anyone can make two
// texts of one hash, but an edit by hand changes it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavrin {

class TContentHash {
public:
  void Add(std::string_view Bytes) {
    for (const char c : Bytes) {
      value_ ^= static_cast<unsigned char>(c);
      value_ *= 0x100000001B3ull;
    }
  }
  uint64_t Value() const { return value_; }
  // Sixteen lower-case hex digits.
  std::string Text() const;

private:
  uint64_t value_ = 0xCBF29CE484222325ull;
};

inline std::string ContentHashText(std::string_view Bytes) {
  TContentHash hash;
  hash.Add(Bytes);
  return hash.Text();
}

}  // namespace tavrin
