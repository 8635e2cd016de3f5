#include "support/PostTime.h"

#include "support/DateTime.h"

namespace tavrin {

namespace {
constexpr double SecondsPerDay = 86400.0;
}  // namespace

TPostTime KoreaDayCountTime(double DayCount) {
  return KoreaPostTime(DateTimeToUnix(DayCount - static_cast<double>(KoreaOffset.count()) / SecondsPerDay));
}

double KoreaDayCount(const TPostTime& Time) {
  return static_cast<double>(Time.UnixSeconds() + KoreaOffset.count()) / SecondsPerDay + UnixEpochDays;
}

}  // namespace tavrin
