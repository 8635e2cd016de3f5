// Small pieces of an editor's markup read as the post page's reader reads
// them, for the tests of the cleaner and the editor generations.
#pragma once

#include <string>
#include <string_view>

#include "platform/HtmlDocument.h"
#include "sources/navernow/EditorContext.h"
#include "sources/navernow/PlainEditor.h"
#include "sources/navernow/SmartEditor3.h"
#include "sources/navernow/SmartEditorOne.h"

namespace tavrin::test {

// A post of the blog "me"; the site's pictures are those on its picture hosts.
inline TEditorContext EditorContext() {
  TEditorContext context;
  context.PostUrl = "https://blog.naver.com/me/100";
  context.SiteBase = "https://blog.naver.com";
  context.IsSitePicture = [](std::string_view Url) { return Url.find(".pstatic.net/") != std::string_view::npos; };
  return context;
}

// SmartEditor ONE's components inside its main container.
inline std::string EditorOneHtml(const std::string& Components) {
  const THtmlDocument document("<div class=\"se-main-container\">" + Components + "</div>");
  return SmartEditorOneHtml(document.Root().FindClass("se-main-container"), EditorContext());
}

// SmartEditor 3's components inside its viewer.
inline std::string Editor3Html(const std::string& Components) {
  const THtmlDocument document("<div class=\"se_doc_viewer\">" + Components + "</div>");
  return SmartEditor3Html(document.Root().FindClass("se_doc_viewer"), EditorContext());
}

// A plain body's markup inside the element that holds it.
inline std::string PlainHtml(const std::string& Body) {
  const THtmlDocument document("<div id=\"body\">" + Body + "</div>");
  const THtmlNode body = document.Root().Find([](const THtmlNode& N) { return N.Attr("id") == "body"; });
  return PlainEditorHtml(body, EditorContext());
}

// One case of a table: what it shows, the markup, the HTML it must give.
struct TMarkupCase {
  const char* Label;
  std::string Markup;
  std::string Want;
};

}  // namespace tavrin::test
