/*
 * Runs the JPEG, GIF and PNG size readers over small pictures built byte by byte. Each table row
 * names the one reader that may find a size, and the test hands the row to all three, so a reader
 * also meets the other formats' data. Sizes come back through two 16-bit references. Two more
 * tests rewind one stream between the readers and check the big-endian word read.
 */
#include "support/PictureSize.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>

namespace tavrin {
namespace {

// Builds the string byte by byte because the data holds zeros, at which a plain C string would
// end.
std::string Bytes(std::initializer_list<int> Values) {
  std::string result;
  for (const int v : Values) result += static_cast<char>(v);
  return result;
}

using Reader = void (*)(std::istream&, uint16_t&, uint16_t&);

// The expected size counts only for the named reader. Rows where that is 0 and 0 are pictures in
// which no reader may find a size.
struct Picture {
  const char* name;
  std::string data;
  Reader reader;  // the one reader that may find a size; the others must give 0 and 0
  uint16_t width;
  uint16_t height;
};

// These parts must stay above Pictures: constants of one source file that are built at run time
// are set up in the order they are written, and the table is put together from them.
const std::string PngSignature = Bytes({0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A});
// The chunk's length, 13, comes first as four bytes with the high byte leading, then its type.
const std::string IhdrStart = Bytes({0, 0, 0, 13}) + "IHDR";
// GIF numbers have the low byte first: 0x80, 0x02 is 0x0280, or 640.
const std::string GifScreen = Bytes({0x80, 0x02, 0xE0, 0x01});  // 640 x 480, not the image's size
// The separator 0x2C, four bytes of position, then width and height. The row that ends one byte
// sooner, after ten bytes, expects no size.
const std::string GifImage = Bytes({0x2C, 0, 0, 0, 0, 0x20, 0, 0x10, 0, 0, 2});  // 32 x 16

// Every third byte is 0x2C, the image separator, so a reader that does not skip the table by its
// length takes a colour for an image. Flags 0x82 announce 8 colours of 3 bytes, hence the 24 in
// the table below.
std::string ColourTable(int Size) {
  std::string table;
  for (int i = 0; i < Size; ++i) table += static_cast<char>(i % 3 == 0 ? 0x2C : 0x11);
  return table;
}

// A JPEG segment length counts its own two bytes: 0x0010 is followed by 14 bytes of filler. The
// frame gives height before width, so a file cut after the height's first byte, 0x01, reads as
// height 256 and width 0. A PNG side has 32 bits, of which the low 16 are kept: 70000 is 0x11170
// and comes out as 0x1170, or 4464.
const Picture Pictures[] = {
    {"jpeg after APP0", Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10}) + std::string(14, 'j') +
         Bytes({0xFF, 0xC0, 0x00, 0x11, 0x08, 0x01, 0xE0, 0x02, 0x80}),
     GetJpegSize, 640, 480},
    {"jpeg fill bytes", Bytes({0xFF, 0xD8, 0xFF, 0xFF, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0x10, 0x00, 0x20}),
     GetJpegSize, 32, 16},
    {"jpeg D0 before frame", Bytes({0xFF, 0xD8, 0xFF, 0xD0, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0x10, 0x00, 0x20}),
     GetJpegSize, 32, 16},
    {"jpeg 01 before frame", Bytes({0xFF, 0xD8, 0xFF, 0x01, 0xFF, 0xC1, 0x00, 0x11, 0x08, 0x00, 0x02, 0x00, 0x03}),
     GetJpegSize, 3, 2},
    {"jpeg progressive only", Bytes({0xFF, 0xD8, 0xFF, 0xC2, 0x00, 0x0B, 0x08, 0x00, 0x10, 0x00, 0x20, 0, 0, 0, 0,
                                     0xFF, 0xD9}),
     GetJpegSize, 0, 0},
    {"jpeg without marker", Bytes({0xFF, 0xD8, 0x00, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0x10, 0x00, 0x20}),
     GetJpegSize, 0, 0},
    {"jpeg ends at EOI", Bytes({0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x04, 0x00, 0x00, 0xFF, 0xD9}), GetJpegSize, 0, 0},
    {"jpeg scan data ends the walk",
     Bytes({0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0x12, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0x10, 0x00, 0x20}),
     GetJpegSize, 0, 0},
    {"jpeg segment length 0", Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x00, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0, 1, 0, 1}),
     GetJpegSize, 0, 0},
    {"jpeg segment past the end", Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x10, 0x00, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0, 1, 0, 1}),
     GetJpegSize, 0, 0},
    {"jpeg one byte after code", Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00}), GetJpegSize, 0, 0},
    {"jpeg cut in the frame sizes", Bytes({0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x01}), GetJpegSize, 0, 256},
    {"jpeg only SOI", Bytes({0xFF, 0xD8}), GetJpegSize, 0, 0},
    {"gif with global colour table", "GIF89a" + GifScreen + Bytes({0x82, 0, 0}) + ColourTable(24) + GifImage,
     GetGifSize, 32, 16},
    {"gif without colour table", "GIF87a" + GifScreen + Bytes({0x02, 0, 0}) + GifImage, GetGifSize, 32, 16},
    {"gif comma in a comment",
     "GIF89a" + GifScreen + Bytes({0x00, 0, 0, 0x21, 0xFE, 0x02, ',', 0, 0, 0, 0, 7, 0, 9, 0, 0, 0}) + GifImage,
     GetGifSize, 7, 9},
    {"gif colour table past the end", "GIF89a" + GifScreen + Bytes({0x87, 0, 0}) + ColourTable(30) + GifImage,
     GetGifSize, 0, 0},
    {"gif short image descriptor", "GIF89a" + GifScreen + Bytes({0x00, 0, 0, 0x2C, 0, 0, 0, 0, 0x20, 0, 0x10, 0, 0}),
     GetGifSize, 0, 0},
    {"gif without separator", "GIF89a" + GifScreen + Bytes({0x00, 0, 0, 1, 2, 3}), GetGifSize, 0, 0},
    {"gif lower-case signature", "gif89a" + GifScreen + Bytes({0x00, 0, 0}) + GifImage, GetGifSize, 0, 0},
    {"gif 12 bytes", "GIF89a" + GifScreen + Bytes({0x00, 0}), GetGifSize, 0, 0},
    {"png 320 x 240", PngSignature + IhdrStart + Bytes({0, 0, 1, 0x40, 0, 0, 0, 0xF0, 8, 6, 0, 0, 0}), GetPngSize,
     320, 240},
    {"png 70000 wide", PngSignature + IhdrStart + Bytes({0, 1, 0x11, 0x70, 0, 0, 0, 1}), GetPngSize, 4464, 1},
    {"png cut before the height", PngSignature + IhdrStart + Bytes({0, 0, 1, 0x40, 0, 0, 2}), GetPngSize, 320, 512},
    {"png signature alone", PngSignature, GetPngSize, 0, 0},
    {"png seven bytes", PngSignature.substr(0, 7), GetPngSize, 0, 0},
    {"png wrong signature", "\x89PNG\r\n\x1a\x0b" + IhdrStart + Bytes({0, 0, 1, 0x40, 0, 0, 0, 0xF0}), GetPngSize, 0,
     0},
    {"empty", "", GetPngSize, 0, 0},
};

TEST(ImageSize, EachReaderFindsOnlyItsOwnFormat) {
  for (const auto& picture : Pictures) {
    for (const Reader reader : {Reader{GetJpegSize}, Reader{GetGifSize}, Reader{GetPngSize}}) {
      std::istringstream stream(picture.data);
      // Starting at 99 shows that a reader writes the zeros itself when it finds nothing.
      uint16_t width = 99, height = 99;
      reader(stream, width, height);
      const bool own = reader == picture.reader;
      EXPECT_EQ(width, own ? picture.width : 0) << picture.name;
      EXPECT_EQ(height, own ? picture.height : 0) << picture.name;
    }
  }
}

TEST(ImageSize, ReadersWorkOnOneStreamRewoundBetweenThem) {
  // The number is the row's place in the table, so a row added or removed above the 320 x 240 PNG
  // has to change it.
  std::istringstream stream(Pictures[21].data);  // the PNG: JPEG and GIF fail before it
  uint16_t width = 0, height = 0;
  for (const Reader reader : {Reader{GetJpegSize}, Reader{GetGifSize}, Reader{GetPngSize}}) {
    // A reader may have run into the end, and seekg does nothing on a stream that has failed, so
    // the state is cleared before rewinding.
    stream.clear();
    stream.seekg(0);
    reader(stream, width, height);
    if (width != 0 || height != 0) break;
  }
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 240);
}

TEST(ReadWordBE, ReadsBigEndianAndCountsMissingBytesAsZero) {
  const std::pair<std::string, std::vector<uint16_t>> cases[] = {
      {Bytes({0x12, 0x34}), {0x1234}},
      {Bytes({0x01, 0x02, 0x03, 0x04}), {0x0102, 0x0304}},
      {Bytes({0xFF, 0xFE, 0x7F}), {0xFFFE, 0x7F00, 0}},
      {"", {0}},
  };
  for (const auto& [data, words] : cases) {
    std::istringstream stream(data);
    // All words of a row come from one stream, so each read must also move on by two bytes. With
    // FF FE 7F the second word is 0x7F00 and the third, past the end, 0.
    for (const uint16_t word : words) EXPECT_EQ(ReadWordBE(stream), word) << words.size();
  }
}

}  // namespace
}  // namespace tavrin
