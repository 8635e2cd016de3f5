// When a post was written: a point in time and the offset from UTC of the
// clock it was written by. The sites are Korean: their posts carry +09:00.
#pragma once

#include <chrono>
#include <cstdint>

namespace tavrin {

constexpr std::chrono::seconds KoreaOffset{9 * 3600};

struct TPostTime {
  std::chrono::sys_seconds Utc{};
  std::chrono::seconds Offset = KoreaOffset;

  // Seconds since 1970-01-01 00:00 UTC.
  constexpr int64_t UnixSeconds() const { return Utc.time_since_epoch().count(); }
  // The same count on the post's own clock.
  constexpr int64_t LocalSeconds() const { return UnixSeconds() + Offset.count(); }

  bool operator==(const TPostTime&) const = default;
};

// The moment UnixSeconds after 1970-01-01 00:00 UTC, written in Korea.
constexpr TPostTime KoreaPostTime(int64_t UnixSeconds) {
  return {std::chrono::sys_seconds(std::chrono::seconds(UnixSeconds)), KoreaOffset};
}

// The moment of a day count of Korea time (days since 1899-12-30 00:00, as
// the sites' dates are read), to the nearest second.
TPostTime KoreaDayCountTime(double DayCount);
// The moment as such a day count; KoreaDayCountTime reads it back to the same moment.
double KoreaDayCount(const TPostTime& Time);

}  // namespace tavrin
