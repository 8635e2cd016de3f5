// The small text, date and file-name routines the job and the writer rely on.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/WorkingFile.h"
#include "platform/FileNames.h"
#include "platform/FileStream.h"
#include "support/DateTime.h"
#include "support/FormatText.h"
#include "support/AsciiText.h"
#include "support/FormatThousands.h"
#include "support/HtmlEscape.h"
#include "support/Random.h"
#include "support/SplitByChar.h"
#include "support/StripTags.h"
#include "support/UrlFileName.h"
#include "tests/helpers/TestHome.h"

namespace tavrin {
namespace {

TEST(StripTags, RemovesMarkupTrimsAndDropsLineBreaksTabsAndNbsp) {
  // Tags go by pairing the first "<" with the first ">" whichever comes first, so "a>b<c" loses
  // ">b<" and "<<a>>b" keeps ">b"; a lone "<" stays. "a &nbsp;" keeps its blank because the ends
  // are trimmed before the nbsp is dropped. Only the pair "\r\n" counts as a line break, and
  // "&nbsp;" only in lower case.
  const std::pair<const char*, const char*> cases[] = {
      {"<b>Diary</b> (3)", "Diary (3)"},
      {"a>b<c", "ac"},
      {"x<y", "x<y"},
      {"a &nbsp;", "a "},
      {"  <span class=\"c\">여행</span>\r\n", "여행"},
      {"a<b>c>d<e", "ace"},
      {"<<a>>b", ">b"},
      {"a\r\nb\tc&nbsp;d&NBSP;", "abcd&NBSP;"},
      {"a\rb\nc", "a\rb\nc"},
      {"", ""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(StripTags(text), expected) << text;
}

TEST(HtmlEscape, EscapesTheTenCharactersOnce) {
  // The first two cases cover all ten characters between them. An entity already in the text is
  // not recognised: its "&" is escaped like any other, so escaping twice changes the text.
  const std::pair<const char*, const char*> cases[] = {
      {"A&B (1)", "A&amp;B &#40;1&#41;"},
      {"<a href=\"x\">'%+-'</a>", "&lt;a href=&quot;x&quot;&gt;&#39;&#37;&#43;&#45;&#39;&lt;/a&gt;"},
      {"&amp;", "&amp;amp;"},
      {"한글 그대로", "한글 그대로"},
      {"", ""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(HtmlEscape(text), expected) << text;
}

TEST(SplitByChar, AppendsEveryPieceButAnEmptyLastOne) {
  // An empty piece counts only when a separator follows it: "," gives one empty piece, "" gives
  // none, and "a," ends after "a".
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"a,,b", {"a", "", "b"}}, {"a,", {"a"}}, {",a", {"", "a"}}, {"", {}}, {",", {""}}, {"abc", {"abc"}}};
  for (const auto& [text, expected] : cases) {
    // The list starts with an entry to prove that the pieces are added behind what the caller
    // already holds.
    std::vector<std::string> list{"kept"};
    SplitByChar(text, list, ',');
    std::vector<std::string> all{"kept"};
    all.insert(all.end(), expected.begin(), expected.end());
    EXPECT_EQ(list, all) << text;
  }
}

TEST(DateTimeToUnix, RoundsToTheNearestSecond) {
  // Day 25569 is 1970-01-01, so 39448 gives 13879 days * 86400 = 1199145600, with no time zone
  // shift. The fractions are powers of two, which a double holds exactly beside the day number. A
  // date past the 32-bit range stops at its largest value instead of wrapping.
  const std::pair<double, int32_t> cases[] = {
      {25569.0, 0},
      {39448.0, 1199145600},                 // 2008-01-01 00:00
      {25569.0 + 0x1p-18, 0},                // 0.33 s
      {25569.0 + 0x1p-17, 1},                // 0.66 s
      {39448.375, 1199178000},
      {25568.0, -86400},
      {1e12, 2147483647},
  };
  for (const auto& [days, seconds] : cases) EXPECT_EQ(DateTimeToUnix(days), seconds) << days;
}

TEST(FormatThousands, GroupsByThrees) {
  // The minus sign takes no part in the grouping.
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0"}, {588, "588"}, {1000, "1,000"}, {1234567, "1,234,567"}, {-1, "-1"}, {-1234, "-1,234"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(FormatThousands(value), text);
}

TEST(FormatText, FillsPlaceholdersInOrderWithoutReadingValuesAsFormats) {
  // The "%s" inside the second value must survive: a blog's own text may hold percent signs.
  EXPECT_EQ(FormatText("%s_%s.xml", {"네이버블로그", "my%sblog"}), "네이버블로그_my%sblog.xml");
  EXPECT_EQ(FormatText("%d/%d 글", {3, int64_t{-12}}), "3/-12 글");
  // What is no known placeholder stays as written and uses up no value; so does a placeholder left
  // without one.
  EXPECT_EQ(FormatText("100% %x %s", {"a"}), "100% %x a");
  EXPECT_EQ(FormatText("%s %s", {"only"}), "only %s");
}

TEST(UrlFileName, TakesThePartAfterTheLastSeparatorLowerCased) {
  // "=" separates as "/" does, which yields "w2" from a query. Lower-casing touches ASCII letters
  // only, and a URL without a separator gives an empty name.
  const std::pair<const char*, const char*> cases[] = {
      {"http://host/photo/IMG_01.JPG", "img_01.jpg"},
      {"http://host/view?type=w2", "w2"},
      {"http://host/a?b=1&C=Ü", "Ü"},
      {"http://host/dir/", ""},
      {"noseparator", ""},
  };
  for (const auto& [url, name] : cases) EXPECT_EQ(UrlFileName(url), name) << url;
}

TEST(AppendRandomLetters, DrawsOnlyTheLettersAToY) {
  std::set<char> seen;
  const std::string text = AppendRandomLetters(5000, "x-");
  ASSERT_EQ(text.size(), 5002u);
  EXPECT_EQ(text.substr(0, 2), "x-");
  for (char c : text.substr(2)) seen.insert(c);
  // 25 different letters with "a" lowest and "y" highest leave room for no other character. With
  // 5000 draws, the chance that one of them is missing is negligible.
  EXPECT_EQ(seen.size(), 25u);
  EXPECT_EQ(*seen.begin(), 'a');
  EXPECT_EQ(*seen.rbegin(), 'y');
}

TEST(FileNames, UniqueNameCountsUpAndSizeOfMissingFileIsMinusOne) {
  test::TestHome home;
  const std::string base = home.Str() + "kqhvmxbtea.jpg";
  EXPECT_EQ(MakeUniqueFileName(base), base);
  // Asking for a unique name creates no file, so the name stays free until the caller writes to
  // it.
  EXPECT_EQ(GetFileSize(base), -1);
  SaveBytesToFile(base, "12345");
  EXPECT_EQ(GetFileSize(base), 5);
  // Clash names keep to letters, digits and "_", the only ones the importer keeps.
  EXPECT_EQ(MakeUniqueFileName(base), home.Str() + "kqhvmxbtea_1.jpg");
  // An empty file takes its name too, and the count goes on from the base name: "_2", not "_1_1".
  SaveBytesToFile(home.Str() + "kqhvmxbtea_1.jpg", "");
  EXPECT_EQ(MakeUniqueFileName(base), home.Str() + "kqhvmxbtea_2.jpg");
  SaveBytesToFile(home.Str() + "noext", "");
  EXPECT_EQ(MakeUniqueFileName(home.Str() + "noext"), home.Str() + "noext_1");
  EXPECT_EQ(GetFileSize(home.Str()), -1);  // a folder is no file
}

TEST(FileNames, SizeOfAFileOverTwoGigabytesIsTrue) {
  test::TestHome home;
  const std::string path = home.Str() + "big.xml";
  // resize_file needs a file that exists.
  SaveBytesToFile(path, "");
  // Sparse: it takes no room on the disk.
  std::filesystem::resize_file(path, (int64_t{5} << 30) + 7);
  // The 64-bit operand keeps the shift from overflowing an int. A size cut to 32 bits would read
  // 1073741831 here.
  EXPECT_EQ(GetFileSize(path), (int64_t{5} << 30) + 7);
  EXPECT_EQ(FormatThousands(GetFileSize(path)), "5,368,709,127");
}

TEST(TrimText, RemovesBlanksAndControlCharactersAtBothEnds) {
  EXPECT_EQ(TrimText(" \t\r\n a b \x01"), "a b");
  EXPECT_EQ(TrimText("\t"), "");
  // UTF-8 bytes are negative where char is signed; a plain comparison with the blank would trim
  // them as control characters.
  EXPECT_EQ(TrimText("한글"), "한글");
}

TEST(WorkingFile, NamesAreUniquePerRunAndAlwaysRecognised) {
  const std::string a = WorkingFileName("/h/webroot/blog/네이버블로그_x.xml");
  const std::string b = WorkingFileName("/h/webroot/blog/네이버블로그_x.xml");
  EXPECT_NE(a, b);
  // The target's whole path stands in front, so the working file lies in the target's folder.
  EXPECT_EQ(a.rfind("/h/webroot/blog/네이버블로그_x.xml.", 0), 0u);
  EXPECT_TRUE(IsWorkingFileName(a));
  // The ending is matched without regard to case, but needs its dot: a bare "part" is an ordinary
  // name.
  EXPECT_TRUE(IsWorkingFileName("x.xml.1-2.PART"));
  EXPECT_FALSE(IsWorkingFileName("네이버블로그_x.xml"));
  EXPECT_FALSE(IsWorkingFileName("part"));
}

}  // namespace
}  // namespace tavrin
