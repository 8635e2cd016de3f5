// Small but valid picture files of a chosen size, built in code so tests know
// exactly which bytes a host served.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tavrin::testsites {

// Each builder pads the file up to at least MinBytes with a comment the format
// allows, so sizes can be chosen independently of the pixel size.
// Grey 8-bit PNG: signature, IHDR, IDAT (stored zlib blocks), IEND.
std::string MakePng(uint32_t Width, uint32_t Height, size_t MinBytes = 0);
// Two-colour GIF ("87a" or "89a"), one image of the given size.
std::string MakeGif(uint16_t Width, uint16_t Height, bool Gif89 = true, size_t MinBytes = 0);
// Baseline greyscale JPEG: SOI, APP0 (JFIF), DQT, SOF0, DHT, SOS, data, EOI.
std::string MakeJpeg(uint16_t Width, uint16_t Height, size_t MinBytes = 0);
// A BMP picture: a real format none of the size readers knows.
std::string MakeBmp(uint16_t Width, uint16_t Height);

}  // namespace tavrin::testsites
