// Whole numbers as the program shows them.
#pragma once

#include <cstdint>
#include <string>

namespace tavrin {

// Whole number with digits grouped by threes ("#,###,###").
std::string FormatThousands(int64_t Value);

}  // namespace tavrin
