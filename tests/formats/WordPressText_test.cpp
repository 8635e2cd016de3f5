// The texts of a WordPress export: CDATA that no content can end early, the
// slug form WordPress stores, its date forms.
#include <gtest/gtest.h>

#include "formats/wordpress/WordPressText.h"
#include "tests/helpers/XmlCheck.h"

namespace tavrin {
namespace {

TEST(WordPressText, CDataSurvivesAnyContentAndParsesBackToIt) {
  const std::string cases[] = {"", "plain", "]]>", "a]]>b", "]]>]]>", "]]]]>", "]]", "]", "<![CDATA[x]]>", "끝]]>"};
  for (const auto& text : cases) {
    SCOPED_TRACE(text);
    const auto xml = test::ParseXml("<a>" + CDataText(text) + "</a>");
    ASSERT_TRUE(xml.Ok) << xml.Error;
    EXPECT_EQ(xml.Elements.at(0).Text, text);
  }
}

TEST(WordPressText, ForbiddenCharactersAreDropped) {
  struct Case {
    std::string In, Out;
  };
  const Case cases[] = {
      {std::string("a\0b", 3), "ab"}, {"\x01\x02\x08\x0B\x0C\x0E\x1F", ""}, {"\t\n\r", "\t\n\r"},
      {"x\xEF\xBF\xBEy\xEF\xBF\xBFz", "xyz"}, {"\xEF\xBF\xBD", "\xEF\xBF\xBD"}, {"\x7F", "\x7F"},
  };
  for (const auto& c : cases) {
    std::string text = c.In;
    DropXmlForbidden(text);
    EXPECT_EQ(text, c.Out);
    EXPECT_EQ(XmlText(c.In), c.Out);
  }
  EXPECT_EQ(XmlText("<a href=\"x\">&</a>"), "&lt;a href=&quot;x&quot;&gt;&amp;&lt;/a&gt;");
}

TEST(WordPressText, SlugsAreCutWithinTheLimitAtAWholeCharacter) {
  struct Case {
    std::string Text;
    size_t Max;
    std::string Slug;
  };
  const Case cases[] = {
      {"Hello, World!", 200, "hello-world"},
      {"---a---b---", 200, "a-b"},
      {"a\tb\nc", 200, "a-b-c"},
      {"é", 200, "%c3%a9"},
      {"🌊 파도", 200, "%f0%9f%8c%8a-%ed%8c%8c%eb%8f%84"},
      {"가나", 17, "%ea%b0%80"},      // the second character would pass the limit
      {"ab 가", 11, "ab"},            // no dash left at the end
      {"ab 가", 12, "ab-%ea%b0%80"},
      {"!!!", 200, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(WordPressSlug(c.Text, c.Max), c.Slug);
  }
}

TEST(WordPressText, DatesInWordPressAndRfc2822Form) {
  struct Case {
    int64_t Unix;
    std::string Local, Rfc;
  };
  const Case cases[] = {
      {0, "1970-01-01 00:00:00", "Thu, 01 Jan 1970 00:00:00 +0000"},
      {951782400, "2000-02-29 00:00:00", "Tue, 29 Feb 2000 00:00:00 +0000"},
      {1205539199, "2008-03-14 23:59:59", "Fri, 14 Mar 2008 23:59:59 +0000"},
      {1797823200, "2026-12-21 03:20:00", "Mon, 21 Dec 2026 03:20:00 +0000"},
      {-1, "1969-12-31 23:59:59", "Wed, 31 Dec 1969 23:59:59 +0000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Unix);
    EXPECT_EQ(WordPressDate(c.Unix), c.Local);
    EXPECT_EQ(Rfc2822Date(c.Unix), c.Rfc);
  }
}

}  // namespace
}  // namespace tavrin
