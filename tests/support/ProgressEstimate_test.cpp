/*
 * Checks the estimate of the time left and the Korean texts that show it. The estimate may be
 * absent, and the progress line then leaves its time part out.
 */
#include "support/ProgressEstimate.h"

#include <gtest/gtest.h>

#include <optional>

namespace tavrin {
namespace {

TEST(ProgressEstimate, TimeLeftComesOnlyAfterTenPostsAtThePaceSoFarUntilAllAreDone) {
  // The posts left times the seconds per post so far: 12 of 340 in 36 seconds is 3 each, so 328
  // more take 984. One post at a tenth of a second gives 1, not 0.
  const struct {
    int Done, Total;
    int64_t Elapsed;
    std::optional<int64_t> Left;
  } cases[] = {
      {0, 340, 0, std::nullopt},  {9, 340, 90, std::nullopt}, {10, 340, 100, 3300}, {12, 340, 36, 984},
      {10, 10, 50, std::nullopt}, {11, 10, 50, std::nullopt},            {10, 0, 5, std::nullopt}, {10, 11, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Done << "/" << c.Total << " in " << c.Elapsed << "s");
    EXPECT_EQ(EstimateSecondsLeft(c.Done, c.Total, c.Elapsed), c.Left);
  }
}

TEST(ProgressEstimate, TimesReadAsWords) {
  const struct {
    // From 60 on, Left is rounded to the nearest minute, so 269 is 4 minutes and 270 is 5, while
    // Elapsed stays exact to the second.
    int64_t Seconds;
    const char* Left;
    const char* Elapsed;
  } cases[] = {
      {0, "1분 미만", "0초"},       {30, "약 30초", "30초"},          {59, "약 59초", "59초"},
      {60, "약 1분", "1분 0초"},    {240, "약 4분", "4분 0초"},       {269, "약 4분", "4분 29초"},
      {270, "약 5분", "4분 30초"},  {3600, "약 1시간 0분", "1시간 0분 0초"}, {3905, "약 1시간 5분", "1시간 5분 5초"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Seconds);
    EXPECT_EQ(RemainingTimeText(c.Seconds), c.Left);
    EXPECT_EQ(ElapsedTimeText(c.Seconds), c.Elapsed);
  }
}

TEST(ProgressEstimate, ProgressLineAsTheStatusLineShowsIt) {
  EXPECT_EQ(ProgressLine(12, 340, 51, 240), "12/340 글, 그림 51개, 남은 시간 약 4분");
  EXPECT_EQ(ProgressLine(3, 340, 0, std::nullopt), "3/340 글, 그림 0개");
}

}  // namespace
}  // namespace tavrin
