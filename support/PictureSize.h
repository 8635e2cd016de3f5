// Picture type and size from the first bytes of GIF, JPEG and PNG data, without
// decoding. Each reader expects the stream at the picture's first byte, sets Width
// and Height to 0 first and leaves both 0 when the data is not of its format.
#pragma once

#include <cstdint>
#include <istream>

namespace tavrin {

// The next byte times 256 plus the byte after it; a byte missing at the end counts as 0.
uint16_t ReadWordBE(std::istream& Stream);
void GetJpegSize(std::istream& Stream, uint16_t& Width, uint16_t& Height);
void GetGifSize(std::istream& Stream, uint16_t& Width, uint16_t& Height);
void GetPngSize(std::istream& Stream, uint16_t& Width, uint16_t& Height);

}  // namespace tavrin
