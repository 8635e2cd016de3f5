#include "platform/LocalTime.h"

#include <windows.h>

#include <cstdint>

namespace tavrin {

TLocalMoment LocalNow() {
  FILETIME now{};
  ::GetSystemTimePreciseAsFileTime(&now);
  // Tenths of microseconds since 1601.
  const uint64_t ticks = (static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  constexpr uint64_t TicksTo1970 = 116444736000000000ULL;
  const uint64_t sinceEpoch = ticks - TicksTo1970;
  const std::time_t seconds = static_cast<std::time_t>(sinceEpoch / 10000000ULL);
  TLocalMoment moment;
  localtime_s(&moment.Local, &seconds);
  moment.Nanoseconds = static_cast<long>(sinceEpoch % 10000000ULL) * 100;
  return moment;
}

}  // namespace tavrin
