// Placeholder until the size readers land.
#include "support/Uimgsize.h"

namespace tavrin {

uint16_t ReadWordBE(std::istream&) { return 0; }
void GetJpegSize(std::istream&, uint16_t& Width, uint16_t& Height) { Width = Height = 0; }
void GetGifSize(std::istream&, uint16_t& Width, uint16_t& Height) { Width = Height = 0; }
void GetPngSize(std::istream&, uint16_t& Width, uint16_t& Height) { Width = Height = 0; }

}  // namespace tavrin
