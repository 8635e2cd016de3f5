/*
 * Builds small single-shade PNG, GIF, JPEG and BMP pictures byte by byte in memory, without an
 * image library. Pixel data is stored raw or with the simplest codes the format allows, so file
 * sizes can be worked out in advance. The PNG, GIF and JPEG makers add comment data to reach
 * MinBytes, which is a lower bound that short paddings can overshoot by a few bytes. The functions
 * share no mutable state, and the byte-order helpers and the CRC table serve them all from here.
 */
#include "testsites/PictureFiles.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tavrin::testsites {

namespace {

// Each entry is the CRC remainder of one byte value, worked out bit by bit from the low end, which
// lets Crc32 take a whole byte per step.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr auto CrcTable = MakeCrcTable();

uint32_t Crc32(std::string_view Bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (const char byte : Bytes) c = CrcTable[(c ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// PNG and JPEG fields are written high byte first, GIF and BMP fields low byte first; 0x0102 is 01
// 02 through PutBE16 and 02 01 through PutLE16.
void PutBE32(std::string& Out, uint32_t V) {
  Out += static_cast<char>(V >> 24);
  Out += static_cast<char>(V >> 16);
  Out += static_cast<char>(V >> 8);
  Out += static_cast<char>(V);
}
void PutBE16(std::string& Out, uint32_t V) {
  Out += static_cast<char>(V >> 8);
  Out += static_cast<char>(V);
}
void PutLE16(std::string& Out, uint32_t V) {
  Out += static_cast<char>(V);
  Out += static_cast<char>(V >> 8);
}
void PutLE32(std::string& Out, uint32_t V) {
  PutLE16(Out, V & 0xFFFF);
  PutLE16(Out, V >> 16);
}

// The length counts Data alone, while the CRC covers type and data together, hence the joined
// string.
void PngChunk(std::string& Out, std::string_view Type, std::string_view Data) {
  PutBE32(Out, static_cast<uint32_t>(Data.size()));
  std::string typed(Type);
  typed += Data;
  Out += typed;
  PutBE32(Out, Crc32(typed));
}

}  // namespace

std::string MakePng(uint32_t Width, uint32_t Height, size_t MinBytes) {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string ihdr;
  PutBE32(ihdr, Width);
  PutBE32(ihdr, Height);
  ihdr += std::string("\x08\x00\x00\x00\x00", 5);  // depth 8, grey, deflate, no filter, no interlace
  PngChunk(png, "IHDR", ihdr);

  // Raw scanlines (filter byte 0, mid grey), wrapped in stored deflate blocks.
  std::string raw;
  // Each row takes one filter byte plus one byte per pixel.
  raw.reserve(static_cast<size_t>(Height) * (Width + 1));
  for (uint32_t y = 0; y < Height; ++y) {
    raw += '\0';
    raw.append(Width, '\x80');
  }
  std::string zlib("\x78\x01", 2);
  size_t pos = 0;
  do {
    // A stored block holds at most 65535 bytes, its length being 16 bits, and is followed by the
    // complement of that length. A 256 by 256 picture has 65792 raw bytes, so it takes blocks of
    // 65535 and 257, with the final flag on the second.
    const size_t len = std::min<size_t>(65535, raw.size() - pos);
    zlib += static_cast<char>(pos + len == raw.size() ? 1 : 0);
    PutLE16(zlib, static_cast<uint32_t>(len));
    PutLE16(zlib, static_cast<uint32_t>(~len & 0xFFFF));
    zlib.append(raw, pos, len);
    pos += len;
  } while (pos < raw.size());
  // Adler-32 over the raw scanlines, not the wrapped blocks, as zlib requires.
  uint32_t a = 1, b = 0;
  for (const char byte : raw) {
    // Without the cast, 0x80 would count as -128 where char is signed and spoil the sum.
    const auto c = static_cast<unsigned char>(byte);
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  PutBE32(zlib, (b << 16) | a);
  PngChunk(png, "IDAT", zlib);

  constexpr size_t chunkOverhead = 12, iendSize = 12;
  // The explicit length keeps the null byte that separates keyword and text.
  const std::string keyword("Comment\0", 8);
  if (png.size() + iendSize < MinBytes) {
    const size_t room = MinBytes - png.size() - iendSize;
    // With room for 100 bytes, 12 go to the chunk frame and 8 to the keyword, leaving a fill of
    // 80. With room for 20 or less the fill is 0 and the chunk still takes 20 bytes.
    const size_t fill = room > chunkOverhead + keyword.size() ? room - chunkOverhead - keyword.size() : 0;
    PngChunk(png, "tEXt", keyword + std::string(fill, 'x'));
  }
  PngChunk(png, "IEND", {});
  return png;
}

std::string MakeGif(uint16_t Width, uint16_t Height, bool Gif89, size_t MinBytes) {
  std::string gif = Gif89 ? "GIF89a" : "GIF87a";
  PutLE16(gif, Width);
  PutLE16(gif, Height);
  gif += std::string("\x80\x00\x00", 3);                   // global table of two colours
  gif += std::string("\x00\x00\x00\xFF\xFF\xFF", 6);       // black, white
  if (Gif89) gif += std::string("\x21\xF9\x04\x00\x00\x00\x00\x00", 8);  // graphic control
  gif += '\x2C';
  PutLE16(gif, 0);
  PutLE16(gif, 0);
  PutLE16(gif, Width);
  PutLE16(gif, Height);
  gif += '\0';
  gif += '\x02';  // LZW minimum code size

  // Three-bit codes: a clear code before every two pixels keeps the code width fixed.
  std::string codes;
  uint32_t bits = 0;
  int count = 0;
  // Codes fill each byte from its low bits up. Three pixels give the codes 4, 0, 0, 4, 0, 5, which
  // pack into 04 88 02; the last two bits are written by the flush after the loop.
  auto put = [&](uint32_t Code) {
    bits |= Code << count;
    count += 3;
    while (count >= 8) {
      codes += static_cast<char>(bits & 0xFF);
      bits >>= 8;
      count -= 8;
    }
  };
  const uint64_t pixels = static_cast<uint64_t>(Width) * Height;
  for (uint64_t i = 0; i < pixels; ++i) {
    if (i % 2 == 0) put(4);
    put(0);
  }
  put(5);
  if (count > 0) codes += static_cast<char>(bits & 0xFF);
  // Sub-blocks carry a one-byte length, so 255 is their limit; the zero byte after the loop ends
  // the image data.
  for (size_t pos = 0; pos < codes.size(); pos += 255) {
    const size_t len = std::min<size_t>(255, codes.size() - pos);
    gif += static_cast<char>(len);
    gif.append(codes, pos, len);
  }
  gif += '\0';

  if (gif.size() + 1 < MinBytes) {  // comment extension after the image, then the trailer
    size_t fill = MinBytes - gif.size() - 1;
    gif += "\x21\xFE";
    // Three bytes go to the extension's introducer, label and terminator. A remaining 300 becomes
    // sub-blocks of 255 and 43 characters, each with its length byte.
    fill = fill > 3 ? fill - 3 : 0;
    while (fill > 0) {
      const size_t len = std::min<size_t>(255, fill > 1 ? fill - 1 : 1);
      gif += static_cast<char>(len);
      gif.append(len, 'x');
      fill = fill > len + 1 ? fill - len - 1 : 0;
    }
    gif += '\0';
  }
  gif += '\x3B';
  return gif;
}

std::string MakeJpeg(uint16_t Width, uint16_t Height, size_t MinBytes) {
  std::string jpeg("\xFF\xD8", 2);
  jpeg += std::string("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);

  // Each 8 by 8 block needs two bits, one DC code and one AC code. A 10 by 10 picture rounds up to
  // four blocks, so one data byte.
  const uint32_t blocks = ((Width + 7u) / 8u) * ((Height + 7u) / 8u);
  const size_t dataBytes = (2ull * blocks + 7) / 8;
  // The padding is written before these segments, so their sizes must be known here; a change to
  // one of them has to change this sum.
  constexpr size_t tablesAndFrame = 69 + 13 + 40 + 10 + 2;  // DQT, SOF0, DHT, SOS, EOI
  size_t fill = MinBytes > jpeg.size() + tablesAndFrame + dataBytes
                    ? MinBytes - jpeg.size() - tablesAndFrame - dataBytes
                    : 0;
  while (fill > 0) {  // comment segments
    // The segment length counts its own two bytes, so 65533 characters is the most that fits in 16
    // bits.
    const size_t body = std::min<size_t>(65533, fill > 4 ? fill - 4 : 1);
    jpeg += "\xFF\xFE";
    PutBE16(jpeg, static_cast<uint32_t>(body + 2));
    jpeg.append(body, 'x');
    fill = fill > body + 4 ? fill - body - 4 : 0;
  }

  jpeg += std::string("\xFF\xDB\x00\x43\x00", 5);
  // All coefficients are zero, so the divisors do not affect the picture, but they may not be zero
  // themselves.
  jpeg.append(64, '\x01');
  jpeg += std::string("\xFF\xC0\x00\x0B\x08", 5);
  PutBE16(jpeg, Height);
  PutBE16(jpeg, Width);
  jpeg += std::string("\x01\x01\x11\x00", 4);
  // One Huffman code "0" per table: DC difference 0, AC end of block.
  jpeg += std::string("\xFF\xC4\x00\x26", 4);
  // Each table takes 18 bytes; two of them plus the length field make the 0x26 above.
  for (char tableClass : {'\x00', '\x10'}) {
    jpeg += tableClass;
    jpeg += '\x01';
    jpeg.append(15, '\0');
    jpeg += '\0';
  }
  jpeg += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10);
  std::string data(dataBytes, '\0');
  // Three blocks use six bits, so the last byte becomes 0x03.
  if (const uint32_t used = (2 * blocks) % 8; used != 0)
    data.back() = static_cast<char>(0xFF >> used);  // pad the last byte with one bits
  jpeg += data;
  jpeg += "\xFF\xD9";
  return jpeg;
}

std::string MakeBmp(uint16_t Width, uint16_t Height) {
  // Rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and gets 16.
  const uint32_t row = (Width * 3u + 3u) & ~3u;
  const uint32_t pixels = row * Height;
  std::string bmp = "BM";
  PutLE32(bmp, 54 + pixels);
  PutLE32(bmp, 0);
  PutLE32(bmp, 54);
  PutLE32(bmp, 40);
  PutLE32(bmp, Width);
  PutLE32(bmp, Height);
  PutLE16(bmp, 1);
  PutLE16(bmp, 24);
  PutLE32(bmp, 0);
  PutLE32(bmp, pixels);
  PutLE32(bmp, 2835);
  PutLE32(bmp, 2835);
  PutLE32(bmp, 0);
  PutLE32(bmp, 0);
  bmp.append(pixels, '\x40');
  return bmp;
}

}  // namespace tavrin::testsites
