#include "support/PostHtml.h"

// Neutralising a post body before it goes into the backup file, and reading the
// URL of one img tag. Plain text replacement, no HTML parser.
#include "support/AsciiText.h"
#include "support/ReplaceAll.h"
#include "support/TextCut.h"

#include <array>

namespace tavrin {

namespace {

struct Replacing {
  std::string_view Find;
  std::string_view Replacement;
};

constexpr std::string_view VoidLink = "\"javascript:void(0)\"";

}  // namespace

std::string CleanPostHtml(std::string_view Text) {
  std::string text(Text);
  ReplaceAll(text, "<p>", "<br>", true);
  ReplaceAll(text, "</p>", "", true);
  ReplaceAll(text, "\r\n", "", false);
  ReplaceAll(text, "<p align=justify>", "<br>", true);
  // Break the event-handler attribute names apart so the imported post runs no script.
  constexpr std::array<Replacing, 5> handlers{{{"onclick=", "on click="},
                                               {"onmouseover=", "on mouseover="},
                                               {"onmouseout=", "on mouseout="},
                                               {"onerror=", "on error="},
                                               {"onload=", "on load="}}};
  for (const auto& [find, replacement] : handlers) ReplaceAll(text, find, replacement, true);
  ReplaceBlocks(text, "\"javascript:", "\"", VoidLink);
  ReplaceBlocks(text, "'javascript:", "'", VoidLink);
  ReplaceAll(text, "href=javascript:", "xhref=javascript:", true);
  return text;
}

std::string GetImgSrc(std::string_view Tag) {
  constexpr std::array<Replacing, 4> cuts{{{"src=\"", "\""}, {"src='", "'"}, {"src=", " "}, {"src=", ">"}}};
  std::string src;
  for (const auto& [start, end] : cuts) {
    if (!src.empty()) break;
    src = GetBetweenNoCase(Tag, start, end);
  }
  ReplaceAll(src, "&amp;", "&", true);
  return src;
}

}  // namespace tavrin
