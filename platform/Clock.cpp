/*
 * Turns the system clock into a local day count and reads date text around the current local year.
 * The parser without a year argument takes it from LocalYear, and DateTextToDateTime builds on
 * that parser, falling back to NowDateTime.
 */
#include "platform/Clock.h"

#include <ctime>

#include "support/DateTime.h"

namespace tavrin {

double NowDateTime() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm local{};
  localtime_r(&ts.tv_sec, &local);
  // tm_year counts from 1900 and tm_mon from 0. The nanoseconds become a fraction of a day, so
  // half a second adds 0.5 / 86400.
  return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                        local.tm_min, local.tm_sec) +
         static_cast<double>(ts.tv_nsec) / 1e9 / 86400.0;
}

int LocalYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

bool TryDateTextToDateTime(std::string_view Text, double& Result) {
  return TryDateTextToDateTime(Text, Result, LocalYear());
}

double DateTextToDateTime(std::string_view Text) {
  double result = 0;
  return TryDateTextToDateTime(Text, result) ? result : NowDateTime();
}

}  // namespace tavrin
