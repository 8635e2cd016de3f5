/*
 * Copies the page in one forward scan from each "<" to the next ">", building no tree, so the cost
 * stays linear in its length.
 */
#include "support/FlatHtml.h"

#include <algorithm>

#include "support/AsciiText.h"

namespace tavrin {

std::string FlattenedPage(std::string_view Page) {
  std::string flat = "<div class=\"post-view\">";
  size_t at = 0;
  while (at < Page.size()) {
    const size_t open = Page.find('<', at);
    flat.append(Page.substr(at, open == std::string_view::npos ? std::string_view::npos : open - at));
    if (open == std::string_view::npos) break;
    const size_t close = Page.find('>', open);
    if (close == std::string_view::npos) break;
    // Five bytes cover the longest prefix tested, "</div", so a long tag is not lower-cased whole.
    const std::string tag = LowerAscii(Page.substr(open, std::min<size_t>(close - open, 5)));
    if (tag.starts_with("<img")) flat.append(Page.substr(open, close + 1 - open));
    else if (tag.starts_with("<br") || tag.starts_with("</p") || tag.starts_with("</div")) flat += "<br>";
    at = close + 1;
  }
  return flat + "</div>";
}

}  // namespace tavrin
