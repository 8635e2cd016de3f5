// The local clock, and date text read against it.
#pragma once

#include <string_view>

namespace tavrin {

// Current local date and time as a day count (support/DateTime.h).
double NowDateTime();
// The current local year.
int LocalYear();
// Parses "Y-M-D[ h:m[:s]]" local date text, a two-digit year read around the
// current year; false when the text does not convert.
bool TryDateTextToDateTime(std::string_view Text, double& Result);
// The same; text that does not convert gives the current local date and time.
double DateTextToDateTime(std::string_view Text);

}  // namespace tavrin
