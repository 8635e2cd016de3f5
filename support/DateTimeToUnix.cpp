#include <cmath>
#include <limits>

#include "support/Ufunction.h"

namespace tavrin {

int32_t DateTimeToUnix(double DateTime) {
  // Ties go to the even neighbour under the default rounding mode.
  const double seconds = std::nearbyint((DateTime - 25569.0) * 86400.0);
  if (!(seconds >= std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (seconds > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(seconds);
}

}  // namespace tavrin
