// UTF-8 repair is done here by hand so that it follows the Unicode rule of
// one U+FFFD per maximal ill-formed subpart.
#include "platform/CodePage.h"

namespace tavrin {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

}  // namespace

std::string MakeValidUtf8(std::string_view Text) {
  std::string out;
  out.reserve(Text.size());
  const auto* p = reinterpret_cast<const unsigned char*>(Text.data());
  const size_t n = Text.size();
  size_t validFrom = 0;  // start of the run of well-formed bytes not yet copied
  size_t i = 0;
  while (i < n) {
    const unsigned char lead = p[i];
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // Well-formed sequences (Unicode table 3-7): the first continuation byte has
    // a narrower range after E0, ED, F0 and F4, which rules out overlongs,
    // surrogates and code points above U+10FFFF.
    size_t need = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      need = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      need = 2;
      if (lead == 0xE0) lo = 0xA0;
      if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      need = 3;
      if (lead == 0xF0) lo = 0x90;
      if (lead == 0xF4) hi = 0x8F;
    }
    size_t j = i + 1;
    size_t got = 0;
    while (got < need && j < n && p[j] >= lo && p[j] <= hi) {
      ++j;
      ++got;
      lo = 0x80;
      hi = 0xBF;
    }
    if (need != 0 && got == need) {
      i = j;
      continue;
    }
    out.append(Text.substr(validFrom, i - validFrom));
    out += kReplacement;
    i = need == 0 ? i + 1 : j;  // one replacement for the lead and the continuations that fit
    validFrom = i;
  }
  out.append(Text.substr(validFrom));
  return out;
}

}  // namespace tavrin
