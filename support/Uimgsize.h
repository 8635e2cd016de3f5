// Placeholder header until the size readers land.
#pragma once

#include <cstdint>
#include <istream>

namespace tavrin {

uint16_t ReadWordBE(std::istream& Stream);
void GetJpegSize(std::istream& Stream, uint16_t& Width, uint16_t& Height);
void GetGifSize(std::istream& Stream, uint16_t& Width, uint16_t& Height);
void GetPngSize(std::istream& Stream, uint16_t& Width, uint16_t& Height);

}  // namespace tavrin
