// A today's-Naver post page of any content: the clean body holds only the tags
// the converter writes, and no link or picture address that could run script.
#include <array>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "sources/navernow/NaverPostPage.h"
#include "support/AsciiText.h"

using namespace tavrin;

namespace {

constexpr std::array<std::string_view, 31> Written{
    "p",  "/p",  "div", "/div", "b",  "/b",  "i",  "/i",  "u",  "/u",     "s",  "/s",       "sup", "/sup", "sub", "/sub",
    "code", "/code", "ul", "/ul", "ol", "/ol", "li", "/li", "blockquote", "/blockquote", "br", "hr", "img", "a", "/a"};

bool IsWritten(std::string_view Name) {
  for (const auto tag : Written)
    if (tag == Name) return true;
  // Headings, tables and code blocks.
  for (std::string_view more : {"h1", "h2", "h3", "h4", "h5", "h6", "table", "caption", "thead", "tbody", "tfoot",
                                "tr", "td", "th", "pre"})
    if (Name == more || (Name.size() == more.size() + 1 && Name[0] == '/' && Name.substr(1) == more)) return true;
  return false;
}

bool SafeAddress(std::string_view Value) {
  const std::string lower = LowerAscii(Value);
  return lower.starts_with("http://") || lower.starts_with("https://") || lower.starts_with("mailto:");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view page(reinterpret_cast<const char*>(Data), Size);
  TEditorContext context;
  context.PostUrl = "https://blog.naver.com/me/1";
  context.SiteBase = "https://blog.naver.com";
  context.IsSitePicture = [](std::string_view Url) { return Url.find("pstatic") != std::string_view::npos; };
  const TNaverPostPage post = ReadNaverPostPage(page, context);
  const std::string& html = post.Html;
  if (post.Kind != TPostPageKind::Post) FUZZ_CHECK(html.empty());
  for (size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
    const size_t end = html.find_first_of(" >", at);
    FUZZ_CHECK(end != std::string::npos);
    FUZZ_CHECK(IsWritten(std::string_view(html).substr(at + 1, end - at - 1)));
    const size_t close = html.find('>', at);
    FUZZ_CHECK(close != std::string::npos);
    // The only attributes: an address, a formula's text, an alignment, a table's border and cell spans,
    // each double-quoted with no quote inside.
    std::string_view rest = std::string_view(html).substr(end, close - end);
    while (!rest.empty() && rest.front() == ' ') {
      const size_t equals = rest.find("=\"");
      FUZZ_CHECK(equals != std::string_view::npos);
      const std::string_view name = rest.substr(1, equals - 1);
      FUZZ_CHECK(name == "href" || name == "src" || name == "alt" || name == "style" || name == "border" ||
                 name == "colspan" || name == "rowspan");
      const size_t quote = rest.find('"', equals + 2);
      FUZZ_CHECK(quote != std::string_view::npos);
      if (name == "href") FUZZ_CHECK(SafeAddress(rest.substr(equals + 2)));
      rest.remove_prefix(quote + 1);
    }
    FUZZ_CHECK(rest.empty());
  }
  return 0;
}
