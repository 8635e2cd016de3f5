#include "formats/PostVideo.h"

namespace tavrin {

std::string CaptionLanguage(const TPostVideoCaption& Caption) {
  std::string language;
  for (const char c : Caption.Locale) {
    if (c == '_' || c == '-') break;
    // Only letters: the text goes into an attribute.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) language += static_cast<char>(c | 0x20);
    if (language.size() >= 8) break;
  }
  return language;
}

}  // namespace tavrin
