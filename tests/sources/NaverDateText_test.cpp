/*
 * Checks how the date texts a Korean blog page shows become times, against one fixed run start so
 * that relative texts have a known answer. KoreaDateTime puts that start on the Korean clock, and
 * ReadNaverDateText reads a text against the same start into an output value. One table holds
 * texts that must be read, the other texts that must be refused with the output left as it was.
 */
#include "sources/navernow/NaverDateText.h"

#include <gtest/gtest.h>

#include <cmath>

#include "sources/BlogSource.h"
#include "support/DateTime.h"

namespace tavrin {
namespace {

// 2026-12-21 03:20:00 UTC is 12:20 in Korea.
constexpr int64_t RunStart = 1797823200;

TEST(NaverDateText, RunStartIsReadOnTheKoreanClock) {
  EXPECT_DOUBLE_EQ(KoreaDateTime(RunStart), EncodeDateTime(2026, 12, 21, 12, 20));
  // Late evening in UTC is already the next day in Korea.
  EXPECT_DOUBLE_EQ(KoreaDateTime(RunStart + 16 * 3600), EncodeDateTime(2026, 12, 22, 4, 20));
}

TEST(NaverDateText, EveryFormTheSiteShows) {
  struct Case {
    const char* Text;
    double Want;
  } cases[] = {
      {"2023. 5. 1.", EncodeDateTime(2023, 5, 1)},
      {"2023.05.01.", EncodeDateTime(2023, 5, 1)},
      {"2023. 5. 1", EncodeDateTime(2023, 5, 1)},
      {"2022. 7. 18. 2:32", EncodeDateTime(2022, 7, 18, 2, 32)},
      {"2022. 7. 18. 14:32:05", EncodeDateTime(2022, 7, 18, 14, 32, 5)},
      {" \xE2\x80\x8B" "2020. 2. 29.\xC2\xA0", EncodeDateTime(2020, 2, 29)},
      {"방금 전", EncodeDateTime(2026, 12, 21, 12, 20)},
      {"5분 전", EncodeDateTime(2026, 12, 21, 12, 15)},
      {"5분전", EncodeDateTime(2026, 12, 21, 12, 15)},
      {"3시간 전", EncodeDateTime(2026, 12, 21, 9, 20)},
      {"13시간 전", EncodeDateTime(2026, 12, 20, 23, 20)},  // across midnight in Korea
      {"2일 전", EncodeDateTime(2026, 12, 19, 12, 20)},
      {"09:05", EncodeDateTime(2026, 12, 21, 9, 5)},
      {"23:50", EncodeDateTime(2026, 12, 20, 23, 50)},  // not yet today: yesterday's
  };
  for (const auto& c : cases) {
    double got = -1;
    ASSERT_TRUE(ReadNaverDateText(c.Text, RunStart, got)) << c.Text;
    // Times are counted in days, so the tolerance is half a second; subtracting minutes or hours
    // leaves fractions that need not match to the last bit.
    EXPECT_NEAR(got, c.Want, 0.5 / 86400) << c.Text;
  }
}

TEST(NaverDateText, TextThatIsNoDateLeavesTheResult) {
  const char* cases[] = {"",           "어제",        "2023. 2. 30.", "2023. 13. 1.", "2021. 2. 29.",
                         "2023-05-01", "25:00",       "12:60",       "3주 전",        "분 전",
                         "2023. 5. 1. 24:00", "2023. 5. 1. 2", "1899. 1. 1.", "5분 전쯤"};
  for (const char* text : cases) {
    // The 42 must survive a refusal, even where the front of the text is a good date, as in "2023.
    // 5. 1. 24:00".
    double got = 42;
    EXPECT_FALSE(ReadNaverDateText(text, RunStart, got)) << text;
    EXPECT_EQ(got, 42) << text;
  }
}

}  // namespace
}  // namespace tavrin
