// Undoes URL encoding: "%XX" becomes its byte; "+" becomes a blank where the
// text is a form value. A "%" without two hex digits stays as it is.
#pragma once

#include <string>
#include <string_view>

namespace tavrin {

std::string PercentDecode(std::string_view Text, bool PlusIsBlank);

}  // namespace tavrin
