// How each output says who may read a post: a post its owner kept from the
// public stays kept from it on the blog it moves to.
#pragma once

#include <string_view>

#include "support/PostVisibility.h"

namespace tavrin {

// Tattertools <visibility>: "public", "private" (비공개) or "protected"
// (이웃공개, 서로이웃공개: Textcube has no neighbours; a protected post is
// read with its password, which the owner hands to whom they choose).
std::string_view TattertoolsVisibility(TPostVisibility Visibility);
// WordPress wp:status: "publish", or "private" (only the site's editors see it).
std::string_view WordPressStatus(TPostVisibility Visibility);
// The front matter's "visibility": "public", "private", "neighbours", "mutual-neighbours".
std::string_view VisibilityName(TPostVisibility Visibility);

}  // namespace tavrin
