// The media URL that keeps a WordPress export's attachment URLs at the
// pictures' addresses on the blog site: the setting's value, known to the
// output that writes the URLs and to the web server's import steps alike.
#pragma once

#include <string_view>

namespace tavrin {

inline constexpr std::string_view MediaUrlOriginal = "original";

}  // namespace tavrin
