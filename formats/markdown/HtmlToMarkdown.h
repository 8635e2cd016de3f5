// A post's HTML as Markdown a person can edit and CommonMark renders back to the
// same text: paragraphs, breaks, emphasis, headings, lists, quotations, lines,
// code, links, pictures and simple tables. What lies outside that set stays
// HTML, counted, so the writer can say how much of a post is not Markdown.
#pragma once

#include <string>
#include <string_view>

namespace tavrin {

struct TMarkdownText {
  std::string Markdown;  // blocks separated by blank lines; empty for an empty post
  // Elements written as HTML: those outside the set, tables with merged cells,
  // and emphasis CommonMark would not open or close where it stands.
  int RawHtml = 0;
};

TMarkdownText HtmlToMarkdown(std::string_view Html);

}  // namespace tavrin
