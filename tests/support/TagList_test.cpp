/*
 * Checks splitting a comma-separated tag list, and a join and split pair that also carries tags
 * with commas inside.
 */
#include "support/TagList.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

TEST(TagList, SplitTrimsEachTagAndLeavesOutTheBlankOnes) {
  const std::pair<std::string_view, std::vector<std::string>> cases[] = {
      {"", {}},
      {"바다", {"바다"}},
      {"a, b,,c ,\t,태그", {"a", "b", "c", "태그"}},
      {"바다, 여름 ,,🌊", {"바다", "여름", "🌊"}},
      {" , ,", {}},
      {"두 낱말, 셋", {"두 낱말", "셋"}},
  };
  for (const auto& [text, tags] : cases) EXPECT_EQ(SplitTagList(text), tags) << text;
}

TEST(TagList, AJoinedListSplitsBackToItself) {
  // The comma in "1,000원" must not split the tag, and "%2C 그대로" must not turn into a comma. No
  // tags must come back as none, not as one blank tag.
  const std::vector<std::vector<std::string>> cases = {
      {}, {"하나"}, {"a", "두 낱말", "🌊"}, {"1,000원", "100%", "%2C 그대로", "끝,"}};
  for (const auto& tags : cases) EXPECT_EQ(SplitJoinedTagList(JoinTagList(tags)), tags);
  EXPECT_EQ(JoinTagList({"제주", "바다"}), "제주,바다");
  // As earlier versions wrote it.
  EXPECT_EQ(SplitJoinedTagList("제주, 바다"), (std::vector<std::string>{"제주", "바다"}));
}

}  // namespace
}  // namespace tavrin
