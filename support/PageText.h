// A page body read as lines, the way every page of a site is read.
#pragma once

#include <string>
#include <string_view>

namespace tavrin {

// Splits Body at CR LF, LF or CR and gives the lines back, each followed by CR LF.
std::string PageLinesText(std::string_view Body);

}  // namespace tavrin
