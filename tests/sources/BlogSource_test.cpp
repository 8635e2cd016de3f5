#include "sources/BlogSource.h"

#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Endpoints.h"
#include "support/DateTime.h"

namespace tavrin {
namespace {

struct DateCase {
  const char* text;
  bool converts;
  double expected;
};

TEST(DateText, ConvertsKoreanYearMonthDayForms) {
  const DateCase cases[] = {
      {"2008-03-15", true, EncodeDateTime(2008, 3, 15)},
      {"2008-3-5", true, EncodeDateTime(2008, 3, 5)},
      {"2008-01-01 09:00:00", true, EncodeDateTime(2008, 1, 1, 9)},
      {"2008-01-01 09:30", true, EncodeDateTime(2008, 1, 1, 9, 30)},
      {" 2009-12-31 23:59:59 ", true, EncodeDateTime(2009, 12, 31, 23, 59, 59)},
      {"2008/03/15", false, 0},
      {"2008-02-30", false, 0},
      {"2008-13-01", false, 0},
      {"", false, 0},
      {"어제", false, 0},
      {"2008-01-01 25:00", false, 0},
      {"2008-03-1512:30", false, 0},  // the time of day follows a blank
      {"08-03-15", true, EncodeDateTime(2008, 3, 15)},
      {"99-03-15", true, EncodeDateTime(1999, 3, 15)},
  };
  for (const auto& c : cases) {
    double value = -1;
    EXPECT_EQ(TryDateTextToDateTime(c.text, value), c.converts) << c.text;
    if (c.converts) {
      EXPECT_DOUBLE_EQ(value, c.expected) << c.text;
    }
  }
}

TEST(DateText, DayCountMatchesTheKnownEpochs) {
  EXPECT_DOUBLE_EQ(EncodeDateTime(1899, 12, 30), 0.0);
  EXPECT_DOUBLE_EQ(EncodeDateTime(1970, 1, 1), 25569.0);
  EXPECT_DOUBLE_EQ(EncodeDateTime(2008, 1, 1, 18), 39448.75);
}

TEST(DateText, UnreadableTextGivesTheTimeOfTheLoad) {
  const double before = NowDateTime();
  const double value = DateTextToDateTime("언젠가");
  const double after = NowDateTime();
  EXPECT_GE(value, before);
  EXPECT_LE(value, after);
}

class ListSource : public TBlogSource {
protected:
  std::vector<TSourceCategory> ReadCategoryList() override {
    return {{"일기", "1"}, {"Diary", "2"}, {"일기", "3"}, {" Diary", "4"}};
  }
};

TEST(TBlogSource, FindCategoryIdTakesTheFirstExactName) {
  ListSource source;
  source.ReadCategories();
  const std::pair<const char*, const char*> cases[] = {
      {"일기", "1"}, {"Diary", "2"}, {"diary", ""}, {"Diary ", ""}, {" Diary", "4"}, {"", ""}};
  for (const auto& [filter, id] : cases) {
    source.CategoryFilter = filter;
    EXPECT_EQ(source.FindCategoryId(), id) << filter;
  }
}

}  // namespace
}  // namespace tavrin
