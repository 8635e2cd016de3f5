// The Markdown converter on any HTML: it must end, and no text of the post may
// come out as the opening of a Hugo shortcode, which would break the site's build.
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
  // Without markup or Markdown's characters, valid text comes out as it went in.
  if (html.find_first_of("<>&\\`*_[]~#+-=.){}!| \t\r\n\f") == std::string_view::npos && !html.empty() &&
      html.find('\0') == std::string_view::npos && MakeValidUtf8(html) == html)
    FUZZ_CHECK(result.Markdown == html);
  return 0;
}
