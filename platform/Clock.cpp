/*
 * Turns one reading of the local clock into a day count, and supplies its year and fallback moment
 * to the date text readers.
 */
#include "platform/Clock.h"

#include "platform/LocalTime.h"
#include "support/DateTime.h"

namespace tavrin {

double NowDateTime() {
  const TLocalMoment now = LocalNow();
  const std::tm& local = now.Local;
  // tm counts years from 1900 and months from 0; half a second adds 0.5 / 86400 day.
  return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                        local.tm_min, local.tm_sec) +
         static_cast<double>(now.Nanoseconds) / 1e9 / 86400.0;
}

int LocalYear() { return LocalNow().Local.tm_year + 1900; }

bool TryDateTextToDateTime(std::string_view Text, double& Result) {
  return TryDateTextToDateTime(Text, Result, LocalYear());
}

double DateTextToDateTime(std::string_view Text) {
  double result = 0;
  return TryDateTextToDateTime(Text, result) ? result : NowDateTime();
}

}  // namespace tavrin
