// One encoder, one set a caller: the file names the serve command prints, the
// names in today's Naver addresses, the stand-in's form values, and the CP949
// addresses of the 2008 Naver pages.
#include "support/PercentEncode.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/CodePage.h"
#include "support/PercentDecode.h"

namespace tavrin {
namespace {

using namespace std::string_literals;

struct Case {
  std::string Text;
  std::string Unreserved;  // PercentUnreserved: a backup file's name in its URL
  std::string UrlName;     // PercentUrlName: a blog id or post number of today's Naver
  std::string FormValue;   // PercentFormValue: titles and tags as the stand-in's server sends them
  std::string EveryByte;   // PercentEveryByte
  std::string Cp949;       // PercentEncodeNonAscii with CP949: the 2008 Naver's addresses
};

const Case Cases[] = {
    {"", "", "", "", "", ""},
    {"AZaz09", "AZaz09", "AZaz09", "AZaz09", "%41%5A%61%7A%30%39", "AZaz09"},
    {"-._~*", "-._~%2A", "-._%7E%2A", "-._%7E*", "%2D%2E%5F%7E%2A", "-._~*"},
    {"!'()+,;", "%21%27%28%29%2B%2C%3B", "%21%27%28%29%2B%2C%3B", "%21%27%28%29%2B%2C%3B", "%21%27%28%29%2B%2C%3B",
     "!'()+,;"},
    {"/a?b=c&d#e", "%2Fa%3Fb%3Dc%26d%23e", "%2Fa%3Fb%3Dc%26d%23e", "%2Fa%3Fb%3Dc%26d%23e",
     "%2F%61%3F%62%3D%63%26%64%23%65", "/a?b=c&d#e"},
    {"a b  c", "a%20b%20%20c", "a%20b%20%20c", "a+b++c", "%61%20%62%20%20%63", "a b  c"},
    {"100%41", "100%2541", "100%2541", "100%2541", "%31%30%30%25%34%31", "100%41"},
    {"a\0b"s, "a%00b", "a%00b", "a%00b", "%61%00%62", "a\0b"s},
    {"x\r\nY: z", "x%0D%0AY%3A%20z", "x%0D%0AY%3A%20z", "x%0D%0AY%3A+z", "%78%0D%0A%59%3A%20%7A", "x\r\nY: z"},
    // Korean UTF-8: its bytes, or as a whole run its CP949 bytes.
    {"한글 블로그", "%ED%95%9C%EA%B8%80%20%EB%B8%94%EB%A1%9C%EA%B7%B8", "%ED%95%9C%EA%B8%80%20%EB%B8%94%EB%A1%9C%EA%B7%B8",
     "%ED%95%9C%EA%B8%80+%EB%B8%94%EB%A1%9C%EA%B7%B8", "%ED%95%9C%EA%B8%80%20%EB%B8%94%EB%A1%9C%EA%B7%B8",
     "%C7%D1%B1%DB %BA%ED%B7%CE%B1%D7"},
    // CP949's 똠 has the trail byte "c": only the whole-run variant escapes it.
    {"똠.png", "%EB%98%A0.png", "%EB%98%A0.png", "%EB%98%A0.png", "%EB%98%A0%2E%70%6E%67", "%8C%63.png"},
    {"\x8C\x63", "%8Cc", "%8Cc", "%8Cc", "%8C%63", "%8Cc"},
    // Not in CP949: its UTF-8 bytes in the same run; a stray byte as it is.
    {"\xF0\x9F\x8C\x8A가", "%F0%9F%8C%8A%EA%B0%80", "%F0%9F%8C%8A%EA%B0%80", "%F0%9F%8C%8A%EA%B0%80",
     "%F0%9F%8C%8A%EA%B0%80", "%F0%9F%8C%8A%B0%A1"},
    {"\xFF\x80", "%FF%80", "%FF%80", "%FF%80", "%FF%80", "%FF%80"},
};

TEST(PercentEncode, EachCallersSetKeepsOnlyItsBytes) {
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(PercentEncode(c.Text, PercentUnreserved), c.Unreserved);
    EXPECT_EQ(PercentEncode(c.Text, PercentUrlName), c.UrlName);
    EXPECT_EQ(PercentEncode(c.Text, PercentFormValue), c.FormValue);
    EXPECT_EQ(PercentEncode(c.Text, PercentEveryByte), c.EveryByte);
    EXPECT_EQ(PercentEncodeNonAscii(c.Text, Utf8ToCp949Bytes), c.Cp949);
  }
}

TEST(PercentEncode, AppendsAfterWhatIsThere) {
  std::string out = "?q=";
  AppendPercentEncoded(out, "a b", PercentFormValue);
  AppendPercentEncoded(out, "&", PercentUnreserved);
  EXPECT_EQ(out, "?q=a+b%26");
}

TEST(PercentEncode, RunsOfNonAsciiBytesAreConvertedWhole) {
  std::vector<std::string> runs;
  const auto convert = [&runs](std::string_view Run) {
    runs.emplace_back(Run);
    return std::string(Run);
  };
  EXPECT_EQ(PercentEncodeNonAscii("/가나/다?x=라", convert), "/%EA%B0%80%EB%82%98/%EB%8B%A4?x=%EB%9D%BC");
  EXPECT_EQ(runs, (std::vector<std::string>{"가나", "다", "라"}));
}

TEST(PercentEncode, DecodingGivesTheBytesBack) {
  std::string every;
  for (int byte = 0; byte < 256; ++byte) every += static_cast<char>(byte);
  EXPECT_EQ(PercentDecode(PercentEncode(every, PercentUnreserved), false), every);
  EXPECT_EQ(PercentDecode(PercentEncode(every, PercentUrlName), false), every);
  EXPECT_EQ(PercentDecode(PercentEncode(every, PercentFormValue), true), every);
  EXPECT_EQ(PercentDecode(PercentEncode(every, PercentEveryByte), false), every);
  EXPECT_EQ(PercentEncode(every, PercentEveryByte).size(), 3u * 256);
}

}  // namespace
}  // namespace tavrin
