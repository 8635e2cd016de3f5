// Character references for text, attributes and the backup file's own escaping.
#include <gtest/gtest.h>

#include "support/EscapeMarkup.h"
#include "support/HtmlEscape.h"

namespace tavrin {
namespace {

// The sets grow step by step: text covers the angle brackets and the ampersand, attributes add the
// double quote, and quotes add the single one. An existing reference is not recognised, so its
// ampersand is escaped again.
TEST(EscapeMarkup, EachSetReplacesOnlyItsCharactersAndAmpersandsOnce) {
  struct Case {
    std::string_view Text;
    std::string_view Characters;
    std::string_view Expected;
  };
  const Case cases[] = {
      {"a<b>&c \"d\" 'e'", MarkupText, "a&lt;b&gt;&amp;c \"d\" 'e'"},
      {"a<b>&c \"d\" 'e'", MarkupAttribute, "a&lt;b&gt;&amp;c &quot;d&quot; 'e'"},
      {"a<b>&c \"d\" 'e'", MarkupQuotes, "a&lt;b&gt;&amp;c &quot;d&quot; &#39;e&#39;"},
      {"&amp;", MarkupText, "&amp;amp;"},
      {"한글 (괄호) 50% +1 -1", MarkupQuotes, "한글 (괄호) 50% +1 -1"},
      {"", MarkupQuotes, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeMarkup(c.Text, c.Characters), c.Expected) << c.Text;
}

// Unlike the sets above, this one also turns percent, parentheses, plus and minus into numeric
// references.
TEST(EscapeMarkup, BackupTextEscapingIsTheWholeTable) {
  EXPECT_EQ(HtmlEscape("<a href=\"x\">'%()+-&</a>"),
            "&lt;a href=&quot;x&quot;&gt;&#39;&#37;&#40;&#41;&#43;&#45;&amp;&lt;/a&gt;");
}

}  // namespace
}  // namespace tavrin
