// The file name an address ends with.
#pragma once

#include <string>
#include <string_view>

namespace tavrin {

std::string UrlFileName(std::string_view Url);

}  // namespace tavrin
