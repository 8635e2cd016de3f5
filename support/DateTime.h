// Dates as a day count: days since 1899-12-30 00:00 local time, the fraction
// being the time of day. Arithmetic and text only; the clock is platform/Clock.h.
#pragma once

#include <cstdint>
#include <string_view>

namespace tavrin {

// The day count of 1970-01-01 00:00.
constexpr double UnixEpochDays = 25569.0;

// Day count of a local calendar date and time.
double EncodeDateTime(int Year, int Month, int Day, int Hour = 0, int Minute = 0, int Second = 0);
// Parses "Y-M-D[ h:m[:s]]" local date text; false when the text does not convert.
// A two-digit year lies within the 50 years before ThisYear or after it, as the
// system's date conventions read it.
bool TryDateTextToDateTime(std::string_view Text, double& Result, int ThisYear);
// Unix seconds of a day count, rounded to the nearest (ties to even); no time zone
// is applied. Out-of-range values give the nearest 32-bit limit.
int32_t DateTimeToUnix(double DateTime);

}  // namespace tavrin
