// The Markdown converter on any HTML: it must end, and no text of the post may
// come out as the opening of a Hugo shortcode, which would break the site's build.
#include <string>
#include <string_view>

#include "formats/markdown/HtmlToMarkdown.h"
#include "fuzz/FuzzCheck.h"

using namespace tavrin;

namespace {

// Printable ASCII and the Hangul syllables U+AC00 to U+D7A3 only.
bool IsAsciiOrHangul(std::string_view Text) {
  for (size_t i = 0; i < Text.size();) {
    const auto byte = static_cast<unsigned char>(Text[i]);
    if (byte >= 0x21 && byte < 0x7F) {
      ++i;
      continue;
    }
    if (Text.size() - i < 3) return false;
    const unsigned code = ((byte & 0x0Fu) << 12) | ((static_cast<unsigned char>(Text[i + 1]) & 0x3Fu) << 6) |
                          (static_cast<unsigned char>(Text[i + 2]) & 0x3Fu);
    const bool sequence = (byte & 0xF0u) == 0xE0 && (static_cast<unsigned char>(Text[i + 1]) & 0xC0u) == 0x80 &&
                          (static_cast<unsigned char>(Text[i + 2]) & 0xC0u) == 0x80;
    if (!sequence || code < 0xAC00 || code > 0xD7A3) return false;
    i += 3;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view html(reinterpret_cast<const char*>(Data), Size);
  const TMarkdownText result = HtmlToMarkdown(html);
  FUZZ_CHECK(result.Markdown.find("{{<") == std::string::npos);
  FUZZ_CHECK(result.Markdown.find("{{%") == std::string::npos);
  FUZZ_CHECK(result.RawHtml >= 0);
  // Plain text (no markup, none of Markdown's characters, only printable ASCII
  // and Hangul syllables, which HTML leaves as they are) comes out as it went in.
  if (!html.empty() && html.find_first_of("<>&\\`*_[]~#+-=.){}!| ") == std::string_view::npos &&
      IsAsciiOrHangul(html))
    FUZZ_CHECK(result.Markdown == html);
  return 0;
}
