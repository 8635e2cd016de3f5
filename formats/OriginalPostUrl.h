// Where a post stood on the old blog: the address its front matter, the
// redirect list and readers' old links name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavrin {

// "<site's blog base>/<blog id>/<post id>", both ids percent-encoded.
std::string OriginalPostUrl(uint8_t SiteId, std::string_view BlogId, std::string_view PostId);

}  // namespace tavrin
