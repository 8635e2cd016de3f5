#include "support/PictureSize.h"

#include <array>

namespace tavrin {

namespace {

// A read at the end leaves the stream failed; every step starts from a clear state
// so that the position, not an old failure, decides what can still be read.
int ReadByte(std::istream& Stream) {
  Stream.clear();
  const auto c = Stream.get();
  return c == std::istream::traits_type::eof() ? -1 : c;
}

size_t ReadBytes(std::istream& Stream, unsigned char* Buffer, size_t Count) {
  Stream.clear();
  Stream.read(reinterpret_cast<char*>(Buffer), static_cast<std::streamsize>(Count));
  return static_cast<size_t>(Stream.gcount());
}

std::streamoff Position(std::istream& Stream) {
  Stream.clear();
  const auto pos = Stream.tellg();
  return pos < 0 ? 0 : static_cast<std::streamoff>(pos);
}

std::streamoff Size(std::istream& Stream) {
  const auto pos = Position(Stream);
  Stream.seekg(0, std::ios::end);
  const auto size = Position(Stream);
  Stream.seekg(pos);
  return size;
}

// Positions at Offset from the first byte; past the end means at the end, so that
// nothing more is read (a failed seek would leave the stream where it stood).
void SeekTo(std::istream& Stream, std::streamoff Offset) {
  const auto size = Size(Stream);
  Stream.clear();
  Stream.seekg(Offset < 0 ? 0 : Offset > size ? size : Offset);
}

void Skip(std::istream& Stream, std::streamoff Count) { SeekTo(Stream, Position(Stream) + Count); }

bool IsRestartOrStandalone(int Code) { return Code == 0x01 || (Code >= 0xD0 && Code <= 0xD7); }

}  // namespace

uint16_t ReadWordBE(std::istream& Stream) {
  const int high = ReadByte(Stream);
  const int low = ReadByte(Stream);
  return static_cast<uint16_t>((high < 0 ? 0 : high) * 256 + (low < 0 ? 0 : low));
}

void GetJpegSize(std::istream& Stream, uint16_t& Width, uint16_t& Height) {
  Width = 0;
  Height = 0;
  std::array<unsigned char, 2> soi{};
  if (ReadBytes(Stream, soi.data(), 2) != 2 || soi[0] != 0xFF || soi[1] != 0xD8) return;
  int last = ReadByte(Stream);
  while (last == 0xFF) {
    int code = ReadByte(Stream);
    // Fill bytes and markers without a segment are followed directly by the next code.
    while (code == 0xFF || IsRestartOrStandalone(code)) code = ReadByte(Stream);
    if (code < 0) return;
    if (code == 0xC0 || code == 0xC1) {
      Skip(Stream, 3);  // segment length and sample precision
      Height = ReadWordBE(Stream);
      Width = ReadWordBE(Stream);
      return;
    }
    if (Size(Stream) - Position(Stream) < 2) return;
    // The length counts its own two bytes; one below 2 steps back onto them.
    const int length = ReadWordBE(Stream);
    Skip(Stream, length - 2);
    last = ReadByte(Stream);
  }
}

void GetGifSize(std::istream& Stream, uint16_t& Width, uint16_t& Height) {
  Width = 0;
  Height = 0;
  std::array<unsigned char, 13> header{};
  if (ReadBytes(Stream, header.data(), header.size()) != header.size()) return;
  if (header[0] != 'G' || header[1] != 'I' || header[2] != 'F') return;
  std::streamoff scan = 13;
  if (header[10] & 0x80) scan += 3 << ((header[10] & 7) + 1);  // global colour table
  SeekTo(Stream, scan);
  // Extension blocks are not parsed: the first comma counts as the image separator.
  int c = 0;
  do c = ReadByte(Stream);
  while (c >= 0 && c != 0x2C);
  if (c < 0) return;
  std::array<unsigned char, 10> image{};
  if (ReadBytes(Stream, image.data(), image.size()) != image.size()) return;
  Width = static_cast<uint16_t>(image[4] | image[5] << 8);
  Height = static_cast<uint16_t>(image[6] | image[7] << 8);
}

void GetPngSize(std::istream& Stream, uint16_t& Width, uint16_t& Height) {
  Width = 0;
  Height = 0;
  constexpr std::array<unsigned char, 8> signature{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
  std::array<unsigned char, 8> head{};  // bytes missing at the end stay 0
  ReadBytes(Stream, head.data(), head.size());
  if (head != signature) return;
  // Only the low halves of IHDR's 32-bit width and height are read.
  SeekTo(Stream, 18);
  Width = ReadWordBE(Stream);
  SeekTo(Stream, 22);
  Height = ReadWordBE(Stream);
}

}  // namespace tavrin
