/*
 * Runs tables of pattern, text and wanted result code through MatchPattern, MatchAfterStar and
 * IsMatch. The codes tell why a match failed, so the tables pin down the reason and not just the
 * refusal. IsMatch is held to the same table as MatchPattern and must be true exactly where the
 * code is MatchOk.
 */
#include "support/WildcardMatch.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

struct MatchCase {
  const char* pattern;
  const char* text;
  int code;
};

// Letters match regardless of case, also inside sets. A pattern is judged only as far as the match
// reads it: "[ab-]" accepts "a" before reaching the dangling "-", but gives MatchBadPattern for
// "b", and "a[" on "a" runs out of text before the bracket matters. A second star needs text left,
// so "**" fails on "" where "*" succeeds.
TEST(MatchPattern, GivesTheResultCodeOfEachRule) {
  const MatchCase cases[] = {
      {"", "", MatchOk},
      {"", "a", MatchTextLeft},
      {"abc", "ABC", MatchOk},
      {"a?c", "abc", MatchOk},
      {"a?c", "ac", MatchTextEnded},
      {"?", "", MatchTextEnded},
      {"*", "", MatchOk},
      {"*", "anything", MatchOk},
      {"**", "", MatchTextEnded},
      {"a*", "a", MatchOk},
      {"a**", "a", MatchTextEnded},
      {"*.gif", "x.GIF", MatchOk},
      {"*.gif", "x.gif.png", MatchCharFailed},
      {"*a*b", "xaxb", MatchOk},
      {"*a*b", "xba", MatchTextEnded},
      {"a*b*c", "aXbYc", MatchOk},
      {"*?", "a", MatchOk},
      {"*?", "abc", MatchOk},
      {"a*?", "ab", MatchOk},
      {"*??", "ab", MatchOk},
      {"*?*", "a", MatchOk},
      {"*x", "abc", MatchCharFailed},
      {"*x", "a", MatchTextEnded},
      {"[a-c]x", "bx", MatchOk},
      {"[!a-c]x", "bx", MatchSetFailed},
      {"[^a-c]x", "dx", MatchOk},
      {"[A-Z]1", "q1", MatchOk},
      {"[z-a]", "m", MatchSetFailed},
      {"[-a]", "-", MatchOk},
      {"*[0-9]", "abc5", MatchOk},
      {"*[0-9]", "abc", MatchSetFailed},
      {"[]", "a", MatchBadPattern},
      {"[!]", "a", MatchBadPattern},
      {"[a-]", "a", MatchBadPattern},
      {"[abc", "a", MatchBadPattern},
      {"[ab-]", "a", MatchOk},
      {"[ab-]", "b", MatchBadPattern},
      {"a[", "a", MatchTextEnded},
      {"a[", "ab", MatchBadPattern},
      // A few more rules the list above leaves open.
      {"abc", "abd", MatchCharFailed},
      {"abc", "ab", MatchTextEnded},
      {"ab", "abc", MatchTextLeft},
      {"[*?[]", "?", MatchOk},       // inside a set these are element characters
      {"[a-c-e]", "-", MatchOk},     // a "-" right after a range is an ordinary element
      {"[!-]", "-", MatchSetFailed},
      {"[!a]", "b", MatchOk},
      {"[\x80-\xff]", "\xea", MatchOk},  // ranges compare unsigned bytes
      {"[a", "b", MatchBadPattern},
      {"[a-", "a", MatchBadPattern},
      {"http://*.pstatic.net/*", "http://blogfiles.PSTATIC.net/x/y.jpg", MatchOk},
      {"http://*.pstatic.net/*", "http://evil.net/.pstatic.net", MatchCharFailed},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchPattern(c.pattern, c.text), c.code) << c.pattern << " ~ " << c.text;
    // A malformed pattern therefore counts as no match here, the same as an ordinary mismatch.
    EXPECT_EQ(IsMatch(c.pattern, c.text), c.code == MatchOk) << c.pattern << " ~ " << c.text;
  }
}

// The pattern is passed with its star still in front. "*x" on "abc" gives MatchNoCandidate here,
// whereas MatchPattern reports MatchCharFailed for the same pair in the table above.
TEST(MatchAfterStar, ReportsWhenNoTextPositionCouldStartTheRest) {
  const MatchCase cases[] = {
      {"*x", "abc", MatchNoCandidate},
      {"*b", "abc", MatchTextLeft},  // the last try's code when none matched
      {"*b", "ab", MatchOk},
      {"*?", "a", MatchOk},
      {"**", "ab", MatchOk},
      {"*??", "a", MatchTextEnded},
      {"*[0-9]", "ab", MatchSetFailed},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchAfterStar(c.pattern, c.text), c.code) << c.pattern << " ~ " << c.text;
}

TEST(IsMatch, TakesStdStringsToo) {
  const std::string mask = "*.daumcdn.net/*";
  const std::string url = "http://t1.daumcdn.net/a.png";
  EXPECT_TRUE(IsMatch(mask, url));
  // The order of arguments matters: the address holds no wildcard, so as a pattern it would have
  // to equal the mask letter for letter.
  EXPECT_FALSE(IsMatch(url, mask));
}

}  // namespace
}  // namespace tavrin
