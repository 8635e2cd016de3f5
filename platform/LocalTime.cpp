#include "platform/LocalTime.h"

namespace tavrin {

TLocalMoment LocalNow() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  TLocalMoment moment;
  localtime_r(&ts.tv_sec, &moment.Local);
  moment.Nanoseconds = ts.tv_nsec;
  return moment;
}

}  // namespace tavrin
