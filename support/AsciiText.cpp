/*
 * Gives owned copies of what the byte-wise helpers in the header compute on views.
 */
#include "support/AsciiText.h"


namespace tavrin {

std::string TrimText(std::string_view Text) { return std::string(TrimBlanks(Text)); }

std::string LowerAscii(std::string_view Text) {
  std::string result(Text);
  for (auto& c : result) c = LowerByte(c);
  return result;
}

}  // namespace tavrin
