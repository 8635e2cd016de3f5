// A page too costly to parse as it stands, reduced to its text, pictures and
// line ends: its text and pictures are kept, its structure is not.
#pragma once

#include <string>
#include <string_view>

namespace tavrin {

// The result is one <div class="post-view"> holding the text, the img tags and
// a <br> for each line break or end of a paragraph or block.
std::string FlattenedPage(std::string_view Page);

}  // namespace tavrin
