// The system's clock read as local time, as its time zone settings give it.
#pragma once

#include <ctime>

namespace tavrin {

struct TLocalMoment {
  std::tm Local{};
  long Nanoseconds = 0;  // within Local's second
};

TLocalMoment LocalNow();

}  // namespace tavrin
