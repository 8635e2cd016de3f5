#include "support/XmlForbidden.h"

#include <string_view>

namespace tavrin {

namespace {

// In UTF-8 the forbidden characters are single bytes below 0x20 and EF BF BE / EF BF BF.
bool IsForbiddenAt(std::string_view Text, size_t i, size_t& Length) {
  const auto byte = static_cast<unsigned char>(Text[i]);
  if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') {
    Length = 1;
    return true;
  }
  if (byte == 0xEF && i + 2 < Text.size() && static_cast<unsigned char>(Text[i + 1]) == 0xBF &&
      (static_cast<unsigned char>(Text[i + 2]) == 0xBE || static_cast<unsigned char>(Text[i + 2]) == 0xBF)) {
    Length = 3;
    return true;
  }
  return false;
}

}  // namespace

void DropXmlForbidden(std::string& Text) {
  size_t out = 0;
  for (size_t i = 0; i < Text.size(); ++i) {
    size_t length = 0;
    if (IsForbiddenAt(Text, i, length)) {
      i += length - 1;
      continue;
    }
    Text[out++] = Text[i];
  }
  Text.resize(out);
}

}  // namespace tavrin
