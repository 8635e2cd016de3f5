/*
 * Converts between calendar dates, date text and a count of days whose fraction is the time of
 * day. Text is read strictly from left to right, range-checked, and only then encoded through the
 * day count from 1970. The way back to Unix seconds rounds and clamps to 32 bits.
 */
#include "support/DateTime.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace tavrin {

namespace {

bool IsLeap(int Year) { return (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0; }

int DaysInMonth(int Year, int Month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return Month == 2 && IsLeap(Year) ? 29 : days[Month - 1];
}

// Days from 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last. 1970-01-01 becomes year 1969, day
  // 306: 4 * 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Picks the year within the hundred that start 50 years before ThisYear. For 2008 the pivot is
// 1958: 58 gives 1958, while 57 gives 2057.
int FullYear(int TwoDigitYear, int ThisYear) {
  const int pivot = ThisYear - 50;
  int year = pivot / 100 * 100 + TwoDigitYear;
  if (year < pivot) year += 100;
  return year;
}

struct Reader {
  std::string_view text;
  size_t pos = 0;
  // Takes at most maxDigits digits and leaves the rest for the next check: in "2008-123-1" the
  // month reads 12, then the missing dash fails.
  bool Number(int& value, size_t maxDigits) {
    const size_t start = pos;
    while (pos < text.size() && pos - start < maxDigits &&
           std::isdigit(static_cast<unsigned char>(text[pos])))
      ++pos;
    if (pos == start) return false;
    std::from_chars(text.data() + start, text.data() + pos, value);
    return true;
  }
  bool Char(char c) {
    if (pos < text.size() && text[pos] == c) {
      ++pos;
      return true;
    }
    return false;
  }
  void Blanks() {
    while (pos < text.size() && text[pos] == ' ') ++pos;
  }
  bool AtEnd() const { return pos == text.size(); }
};

}  // namespace

// Checks no ranges itself; TryDateTextToDateTime does so before calling.
double EncodeDateTime(int Year, int Month, int Day, int Hour, int Minute, int Second) {
  const auto days = DaysFromCivil(Year, static_cast<unsigned>(Month), static_cast<unsigned>(Day));
  return static_cast<double>(days) + UnixEpochDays + (Hour * 3600.0 + Minute * 60.0 + Second) / 86400.0;
}

bool TryDateTextToDateTime(std::string_view Text, double& Result, int ThisYear) {
  Reader r{Text};
  r.Blanks();
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!r.Number(year, 4) || !r.Char('-') || !r.Number(month, 2) || !r.Char('-') || !r.Number(day, 2))
    return false;
  const size_t dateEnd = r.pos;
  r.Blanks();
  if (!r.AtEnd()) {
    if (r.pos == dateEnd) return false;  // the time of day follows a blank
    if (!r.Number(hour, 2) || !r.Char(':') || !r.Number(minute, 2)) return false;
    if (r.Char(':') && !r.Number(second, 2)) return false;
    r.Blanks();
    if (!r.AtEnd()) return false;
  }
  // Comes before the day check, since the length of February depends on the full year.
  if (year < 100) year = FullYear(year, ThisYear);
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
  if (hour > 23 || minute > 59 || second > 59) return false;
  Result = EncodeDateTime(year, month, day, hour, minute, second);
  return true;
}

// Most seconds have no exact value as a fraction of a day, so rounding, not truncating, recovers
// them.
int32_t DateTimeToUnix(double DateTime) {
  // Ties go to the even neighbour under the default rounding mode.
  const double seconds = std::nearbyint((DateTime - UnixEpochDays) * 86400.0);
  // The negated comparison also catches NaN, which gives the minimum instead of reaching the cast.
  if (!(seconds >= std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (seconds > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(seconds);
}

}  // namespace tavrin
