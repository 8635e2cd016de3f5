#include <gtest/gtest.h>

#include <string>

#include "fuzz/SlowRewrite.h"
#include "support/AsciiText.h"
#include "support/TextCut.h"

namespace tavrin {
namespace {

struct CutCase {
  const char* text;
  const char* start;
  const char* end;
  const char* expected;
};

TEST(GetBetween, TakesTheTextBetweenTheFirstStartMarkAndTheNextEndMark) {
  const CutCase cases[] = {
      {"a<b>c", "<", ">", "b"},
      {"<<a>>", "<", ">", "<a"},
      {"x=1&y=2", "y=", "&", ""},     // no end mark after the start mark
      {"a>b<c", "<", ">", ""},        // the end mark before the start mark does not count
      {"abc<", "<", ">", ""},         // start mark ends the text
      {"a<>b", "<", ">", ""},         // end mark directly behind the start mark
      {"a<b>c", "", ">", ""},
      {"a<b>c", "<", "", ""},
      {"", "<", ">", ""},
      {"A<b>c", "a<", ">", ""},       // letter case counts
      {"id=\"7\" id=\"8\"", "id=\"", "\"", "7"},
      {"<td>가나다</td>", "<td>", "</td>", "가나다"},
      {"aXXbXXc", "XX", "XX", "b"},
      {"aXXXb", "XX", "X", ""},       // the end is searched only after the whole start mark
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetBetween(c.text, c.start, c.end), c.expected) << c.text << " / " << c.start << " / " << c.end;
    EXPECT_EQ(GetSection(c.text, c.start, c.end), c.expected) << c.text << " / " << c.start << " / " << c.end;
  }
}

TEST(GetBetweenNoCase, FindsLowerCaseMarksInAnyCaseAndKeepsTheTextsCase) {
  const CutCase cases[] = {
      {"<IMG SRC='Pic.GIF'>", "src='", "'", "Pic.GIF"},
      {"<IMG SRC='Pic.GIF'>", "SRC='", "'", ""},  // a mark with capitals is never found
      {"<Title>My Blog</TITLE>", "<title>", "</title>", "My Blog"},
      {"aXbYc", "x", "y", "b"},
      {"a<b>c", "", ">", ""},
      {"a<b>c", "<", "", ""},
      {"ÄX1ÄX", "äx", "äx", ""},  // only A to Z are folded
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetBetweenNoCase(c.text, c.start, c.end), c.expected) << c.text << " / " << c.start;
}

TEST(LowerAscii, ChangesOnlyTheLettersAToZ) {
  EXPECT_EQ(LowerAscii("AZaz@[`{09 한글 \xC0\xDA"), "azaz@[`{09 한글 \xC0\xDA");
}

struct RewriteCase {
  const char* text;
  const char* expected;
};

TEST(RemoveBlocks, RemovesEveryBlockAgainFromTheStart) {
  const RewriteCase cases[] = {
      {"a<!-- x -->b<!--y-->c", "abc"},
      {"a<!---->b", "ab"},
      {"a<!-- x -->b<!-- y", "ab y"},     // a start mark without an end mark goes alone
      {"<!<!---->--x-->y", "y"},          // a start mark made where the kept parts meet
      {"<<!--!-->!--x-->y", "y"},
      {"<!-<!---->-x-->y", "y"},
      {"a<!-- X --><!-- Y -->b", "ab"},
      {"no comment", "no comment"},
      {"", ""},
      {"a-->b", "a-->b"},
      {"<!-->", ">"},                     // the end mark is searched only after the whole start mark
      {"a<!--->b", "a->b"},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    RemoveBlocks(text, "<!--", "-->");
    EXPECT_EQ(text, c.expected) << c.text;
  }
}

TEST(RemoveBlocks, FindsMarksInAnyCaseOfTheText) {
  std::string text = "a<SCRIPT>x()</Script>b<script>y</SCRIPT>c";
  RemoveBlocks(text, "<script", "</script>");
  EXPECT_EQ(text, "abc");
  std::string upperMark = "a<script>x</script>b";
  RemoveBlocks(upperMark, "<SCRIPT", "</script>");
  EXPECT_EQ(upperMark, "a<script>x</script>b");
}

TEST(RemoveBlocks, EmptyMarks) {
  std::string text = "a<b>c";
  RemoveBlocks(text, "", ">");
  EXPECT_EQ(text, "a<b>c");
  RemoveBlocks(text, "<", "");  // with the end mark never found, each start mark goes alone
  EXPECT_EQ(text, "ab>c");
}

struct ReplaceCase {
  const char* text;
  const char* start;
  const char* end;
  const char* replacement;
  const char* expected;
};

TEST(ReplaceBlocks, ReplacesEachBlockAndNeverSearchesTheReplacement) {
  const ReplaceCase cases[] = {
      {"<a href='JavaScript:go()'>", "'javascript:", "'", "'javascript:void(0)'", "<a href='javascript:void(0)'>"},
      {"<a href='javascript:a()'><a href='JAVASCRIPT:b()'>", "'javascript:", "'", "'javascript:void(0)'",
       "<a href='javascript:void(0)'><a href='javascript:void(0)'>"},
      {"<a href='javascript:go(1)>", "'javascript:", "'", "'javascript:void(0)'",
       "<a href='javascript:void(0)'go(1)>"},
      // After the first start mark without an end, every later one is replaced alone.
      {"[x[y[z", "[", "]", "<>", "<>x<>y<>z"},
      {"a[b]c[d]e", "[", "]", "", "ace"},
      {"a[b]c", "[", "]", "[]", "a[]c"},
      // A start mark that would form where the replacement meets the text stays.
      {"a[b]]c", "[", "]", "[", "a[]c"},
      {"abc", "[", "]", "X", "abc"},
      {"", "[", "]", "X", ""},
      {"a[b]c", "", "]", "X", "a[b]c"},
      {"a[b]c", "[", "", "X", "aXb]c"},
      {"a[B]c", "[b", "]", "X", "aXc"},
      {"a[B]c", "[B", "]", "X", "a[B]c"},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    ReplaceBlocks(text, c.start, c.end, c.replacement);
    EXPECT_EQ(text, c.expected) << c.text << " / " << c.start << " / " << c.end;
  }
}

// Every text of up to eight letters over a small alphabet, against marks chosen so
// that blocks overlap, nest and form anew where kept parts meet.
TEST(RewriteHelpers, AgreeWithRepeatedSearchesOnEveryShortText) {
  const std::string alphabet = "abA";
  const std::pair<const char*, const char*> marks[] = {{"ab", "ba"}, {"aab", "b"}, {"aba", "a"}, {"a", "aa"},
                                                       {"ab", ""},   {"bab", "ab"}};
  std::string text;
  for (size_t length = 0; length <= 8; ++length) {
    size_t count = 1;
    for (size_t i = 0; i < length; ++i) count *= alphabet.size();
    for (size_t n = 0; n < count; ++n) {
      text.clear();
      for (size_t i = 0, k = n; i < length; ++i, k /= alphabet.size()) text += alphabet[k % alphabet.size()];
      for (const auto& [start, end] : marks) {
        std::string fast = text, plain = text;
        RemoveBlocks(fast, start, end);
        slow::RemoveBlocks(plain, start, end);
        ASSERT_EQ(fast, plain) << "RemoveBlocks " << text << " / " << start << " / " << end;
        fast = plain = text;
        ReplaceBlocks(fast, start, end, "ab");
        slow::ReplaceBlocks(plain, start, end, "ab");
        ASSERT_EQ(fast, plain) << "ReplaceBlocks " << text << " / " << start << " / " << end;
      }
    }
  }
}

}  // namespace
}  // namespace tavrin
