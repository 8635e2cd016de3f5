// The three picture size readers on any data, through a stream over exactly the
// input bytes, against plain offset arithmetic on the same bytes.
#include <algorithm>
#include <cstdint>
#include <istream>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "platform/MemoryStream.h"
#include "support/PictureSize.h"

using namespace tavrin;

namespace {

struct Size2 {
  uint16_t Width = 0;
  uint16_t Height = 0;
  bool operator==(const Size2&) const = default;
};

struct Bytes {
  const uint8_t* Data;
  size_t Size;
  // Past the end gives -1, which no byte equals, so signature tests fail on short input without a
  // length check.
  int At(size_t Offset) const { return Offset < Size ? Data[Offset] : -1; }
  // Missing bytes count as 0: a lone last byte 0x01 reads as 256.
  uint16_t WordBE(size_t Offset) const {
    return static_cast<uint16_t>(std::max(At(Offset), 0) * 256 + std::max(At(Offset + 1), 0));
  }
};

Size2 PlainJpeg(const Bytes& B) {
  Size2 size;
  if (B.At(0) != 0xFF || B.At(1) != 0xD8) return size;
  size_t pos = 2;
  // Never moves pos beyond Size, which keeps the subtraction B.Size - pos below from wrapping.
  auto next = [&] { return pos < B.Size ? B.Data[pos++] : -1; };
  int last = next();
  while (last == 0xFF) {
    int code = next();
    while (code == 0xFF || code == 0x01 || (code >= 0xD0 && code <= 0xD7)) code = next();
    if (code < 0) break;
    if (code == 0xC0 || code == 0xC1) {
      // Steps over the two length bytes and the precision byte; height is stored before width.
      pos += 3;
      size.Height = B.WordBE(pos);
      size.Width = B.WordBE(pos + 2);
      break;
    }
    if (B.Size - pos < 2) break;
    const int length = B.WordBE(pos);
    pos = std::min<size_t>(pos + static_cast<size_t>(length), B.Size);  // the length counts its own two bytes
    last = next();
  }
  return size;
}

Size2 PlainGif(const Bytes& B) {
  Size2 size;
  if (B.Size < 13 || B.Data[0] != 'G' || B.Data[1] != 'I' || B.Data[2] != 'F') return size;
  size_t scan = 13;
  // The low three bits give the colour table's size: 0 means 3 << 1 = 6 bytes, 7 means 3 << 8 =
  // 768.
  if (B.Data[10] & 0x80) scan += 3u << ((B.Data[10] & 7) + 1);
  // Takes the first 0x2C after the table, even one inside an extension block, as no blocks are
  // parsed.
  for (size_t at = scan; at < B.Size; ++at) {
    if (B.Data[at] != 0x2C) continue;
    if (B.Size - at - 1 < 10) return size;
    size.Width = static_cast<uint16_t>(B.Data[at + 5] | B.Data[at + 6] << 8);
    size.Height = static_cast<uint16_t>(B.Data[at + 7] | B.Data[at + 8] << 8);
    return size;
  }
  return size;
}

Size2 PlainPng(const Bytes& B) {
  constexpr uint8_t signature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
  for (size_t i = 0; i < 8; ++i)
    if (B.At(i) != signature[i]) return {};
  // The fields are four bytes each from 16 and 20; only the low halves are kept, so a width of
  // 65537 gives 1.
  return {B.WordBE(18), B.WordBE(22)};
}

Size2 Run(void (*Reader)(std::istream&, uint16_t&, uint16_t&), const uint8_t* Data, size_t Size) {
  // Nothing beyond the caller's bytes exists for the reader.
  TMemoryStream stream(std::string_view(reinterpret_cast<const char*>(Data), Size));
  // Starts from nonzero values, so a reader that leaves its outputs unset on bad input differs
  // from the plain result of 0.
  Size2 size{7, 7};
  Reader(stream, size.Width, size.Height);
  // tellg returns -1 on a failed stream, so the state is cleared before asking for the position.
  stream.clear();
  const auto end = stream.tellg();
  FUZZ_CHECK(end >= 0 && static_cast<size_t>(end) <= Size);
  return size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const Bytes bytes{Data, Size};
  FUZZ_CHECK(Run(GetJpegSize, Data, Size) == PlainJpeg(bytes));
  FUZZ_CHECK(Run(GetGifSize, Data, Size) == PlainGif(bytes));
  FUZZ_CHECK(Run(GetPngSize, Data, Size) == PlainPng(bytes));
  return 0;
}
