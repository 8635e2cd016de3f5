// The Markdown converter on any HTML: it must end, and no text of the post may
// come out as the opening of a Hugo shortcode, which would break the site's build.
#include <algorithm>
#include <string>
#include <string_view>

#include "backup/HtmlToMarkdown.h"
#include "platform/CodePage.h"
#include "fuzz/FuzzCheck.h"

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view html(reinterpret_cast<const char*>(Data), Size);
  const TMarkdownText result = HtmlToMarkdown(html);
  FUZZ_CHECK(result.Markdown.find("{{<") == std::string::npos);
  FUZZ_CHECK(result.Markdown.find("{{%") == std::string::npos);
  FUZZ_CHECK(result.RawHtml >= 0);
  // Plain text (no markup, none of Markdown's characters, no control or blank
  // character, valid UTF-8) comes out as it went in.
  const bool controls = std::any_of(html.begin(), html.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
  const bool blanks = html.find("\xC2\xA0") != std::string_view::npos ||  // no-break space
                      html.find("\xE2\x80") != std::string_view::npos ||  // zero-width and other spaces, separators
                      html.find("\xE3\x80\x80") != std::string_view::npos || html.find("\xEF\xBB\xBF") != std::string_view::npos;
  if (html.find_first_of("<>&\\`*_[]~#+-=.){}!| ") == std::string_view::npos && !html.empty() && !controls &&
      !blanks && MakeValidUtf8(html) == html)
    FUZZ_CHECK(result.Markdown == html);
  return 0;
}
