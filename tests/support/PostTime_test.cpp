/*
 * Checks the way between a day count in Korean local time and a moment kept as Unix seconds with
 * its offset, in both directions.
 */
#include "support/PostTime.h"

#include <gtest/gtest.h>

#include "support/DateTime.h"

namespace tavrin {
namespace {

TEST(PostTime, AKoreanDayCountIsItsMomentNineHoursEarlierInUtc) {
  struct Case {
    // Local time: 9:00 on 1 January 2008 in Korea is midnight UTC, 1199145600.
    double DayCount;
    int64_t Unix;
  } const cases[] = {
      {EncodeDateTime(2008, 1, 1, 9), 1199145600},
      {EncodeDateTime(1970, 1, 1, 9), 0},
      {EncodeDateTime(2024, 3, 2, 10, 30), 1709343000},
      {EncodeDateTime(2008, 1, 1, 9) + 0.4 / 86400, 1199145600},  // to the nearest second
  };
  for (const auto& c : cases) {
    const TPostTime time = KoreaDayCountTime(c.DayCount);
    EXPECT_EQ(time.UnixSeconds(), c.Unix) << c.DayCount;
    EXPECT_EQ(time.Offset, KoreaOffset);
    EXPECT_EQ(time.LocalSeconds(), c.Unix + 9 * 3600);
    EXPECT_EQ(time, KoreaPostTime(c.Unix));
  }
}

// A day count is a floating-point fraction of days, so reading it back must round to the second to
// compare equal.
TEST(PostTime, ADayCountReadsBackToTheSameMoment) {
  for (const int64_t unix : {int64_t{0}, int64_t{1199145600}, int64_t{1689512345}, int64_t{2147483000}})
    EXPECT_EQ(KoreaDayCountTime(KoreaDayCount(KoreaPostTime(unix))), KoreaPostTime(unix)) << unix;
}

}  // namespace
}  // namespace tavrin
