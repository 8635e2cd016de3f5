#include "support/HtmlEscape.h"

#include "support/EscapeMarkup.h"

namespace tavrin {

// Each character is replaced at most once, so one pass gives the result of the ten
// replacements applied one after another, ampersand first.
std::string HtmlEscape(std::string_view Text) { return EscapeMarkup(Text, "&<>\"'%()+-"); }

}  // namespace tavrin
