#include "support/UrlFileName.h"

#include "support/AsciiText.h"

namespace tavrin {

std::string UrlFileName(std::string_view Url) {
  const size_t cut = Url.find_last_of("/=&");
  if (cut == std::string_view::npos) return {};
  return LowerAscii(Url.substr(cut + 1));
}

}  // namespace tavrin
