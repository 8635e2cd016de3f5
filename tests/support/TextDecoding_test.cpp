// Undoing the encodings the site's answers carry: URL encoding and entities.
#include <gtest/gtest.h>

#include "support/HtmlEntities.h"
#include "support/PercentDecode.h"

namespace tavrin {
namespace {

// A percent sign is decoded when two hex digits of either case follow: "%2B%2b" gives "++", while
// "100%" and "%G1%4" come back unchanged. The flag turns a bare "+" into a space, but a "+" that
// came out of "%2B" stays.
TEST(PercentDecode, FormValuesAndPaths) {
  struct Case {
    const char* Text;
    bool Plus;
    const char* Want;
  } cases[] = {
      {"%EC%97%AC%ED%96%89+%EC%82%AC%EC%A7%84", true, "여행 사진"},
      {"a+b", false, "a+b"},
      {"%2B%2b", true, "++"},
      {"100%", true, "100%"},
      {"%G1%4", true, "%G1%4"},
      {"", true, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PercentDecode(c.Text, c.Plus), std::string(c.Want)) << c.Text;
  // The explicit length keeps the NUL in the wanted string; without it the constructor would stop
  // there and give an empty one.
  EXPECT_EQ(PercentDecode("%00x", true), std::string("\0x", 2));
}

// Number references that name no usable character, here 0, a surrogate and 1114112 (one past
// U+10FFFF), become U+FFFD. A reference without digits, name or semicolon stays as text.
TEST(HtmlEntities, TheReferencesLeftInTitles) {
  const std::pair<const char*, const char*> cases[] = {
      {"&quot;A&quot; &#39;B&#39; &amp; &lt;C&gt;", "\"A\" 'B' & <C>"},
      {"&amp;lt;", "&lt;"},  // decoded once only
      {"&#xD55C;&#54620;&nbsp;&apos;", "한한\xC2\xA0'"},
      {"AT&T & co; &unknown; &#; &#x; &#0;", "AT&T & co; &unknown; &#; &#x; \xEF\xBF\xBD"},
      {"&#xD800;&#1114112;", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"trailing &", "trailing &"},
      {"&amp", "&amp"},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(DecodeHtmlEntities(text), want) << text;
}

}  // namespace
}  // namespace tavrin
