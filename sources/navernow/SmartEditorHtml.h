// Turns the body of a today's-Naver post page (any of the three SmartEditor
// generations) into plain HTML that a Textcube blog shows well: paragraphs,
// line breaks, bold/italic/links, lists, quotations, lines, section titles,
// code, tables, pictures at their original address. Nothing of the site's
// script, style or event handlers comes along; text hidden by the page's style
// (folded sections) is kept.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/HtmlDocument.h"

namespace tavrin {

struct TEditorContext {
  std::string PostUrl;   // where videos and maps can be seen: their links point here
  std::string SiteBase;  // scheme and host that relative links are read against
  // True for a URL on the site's own picture hosts, whose size parameter is dropped.
  std::function<bool(std::string_view)> IsSitePicture;
  // Told of a block that holds content but could not be read ("수식을 읽지 못했습니다").
  std::function<void(std::string_view What)> OnUnreadable;
};

// SmartEditor ONE: the div.se-main-container.
std::string SmartEditorOneHtml(const THtmlNode& Container, const TEditorContext& Context);
// SmartEditor 3: the .se_doc_viewer.
std::string SmartEditor3Html(const THtmlNode& Viewer, const TEditorContext& Context);
// SmartEditor 2 and other plain bodies: the element that holds the post.
std::string PlainEditorHtml(const THtmlNode& Body, const TEditorContext& Context);

// Text as a reader sees it: blanks, no-break and zero-width spaces folded to
// single blanks, none at either end.
std::string CleanLabel(std::string_view Text);

// The picture's original: the site's size parameter ("?type=w80_blur") dropped
// from a site picture; any other URL unchanged.
// A thumbnail host's wrapper ("dthumb-phinf…/?src=\"…\"") is undone when the
// address it wraps is itself a site picture.
std::string OriginalPictureUrl(std::string_view Url, const TEditorContext& Context);

// The page a reader can watch an embedded video on: a YouTube player's embed
// address becomes its watch address; any other address is kept.
std::string VideoPageUrl(std::string_view Url);

}  // namespace tavrin
