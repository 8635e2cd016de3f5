/*
 * Checks replacing a piece of text in place, from a table of texts, patterns and results.
 */
#include "support/ReplaceAll.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

// An empty pattern would match at every position without moving on, so the text must come back
// unchanged.
TEST(ReplaceAll, ReplacesEveryOccurrenceOnceAndLeavesAnEmptyPatternAlone) {
  struct Case {
    std::string Text, From, To, Want;
  };
  const Case cases[] = {
      {"a-b-c", "-", "+", "a+b+c"},
      {"{x} and {x}", "{x}", "naver|daum", "naver|daum and naver|daum"},
      {"aaa", "a", "aa", "aaaaaa"},  // what To brings in is not searched again
      {"abab", "ab", "", ""},
      {"abc", "", "x", "abc"},
      {"abc", "abc", "abc", "abc"},
      {"abc", "d", "x", "abc"},
      {"", "a", "b", ""},
  };
  for (const Case& c : cases) {
    // The call changes its argument, so it gets a copy and the message can still show the
    // original.
    std::string text = c.Text;
    ReplaceAll(text, c.From, c.To);
    EXPECT_EQ(text, c.Want) << c.Text << " / " << c.From;
  }
}

}  // namespace
}  // namespace tavrin
