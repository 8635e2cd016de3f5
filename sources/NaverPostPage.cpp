#include "sources/NaverPostPage.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "platform/HtmlDocument.h"
#include "support/AsciiText.h"
#include "support/Ufunction.h"

namespace tavrin {

namespace {

constexpr std::string_view PrivateNotice = "비공개 글 입니다";
constexpr std::string_view PrivateNoticeJoined = "비공개 글입니다";
constexpr std::string_view TitleEnd = " : 네이버 블로그";

// A missing node gives an empty string, so callers can pass a lookup's result straight in and test
// the text alone.
std::string Label(const THtmlNode& Node) { return Node ? CleanLabel(Node.AllText()) : std::string(); }

THtmlNode ByClass(const THtmlNode& Root, std::string_view Class, std::string_view Tag = {}) {
  return Root.FindClass(Class, Tag);
}

THtmlNode ById(const THtmlNode& Root, std::string_view Id) {
  return Root.Find([&](const THtmlNode& Node) { return Node.Attr("id") == Id; });
}

std::string MetaContent(const THtmlNode& Root, std::string_view Property) {
  const THtmlNode meta = Root.Find([&](const THtmlNode& Node) { return Node.Is("meta") && Node.Attr("property") == Property; });
  return std::string(TrimBlanks(meta.Attr("content")));
}

// The og:title is returned as it stands; the ending is cut from the title element alone, where "여행
// : 네이버 블로그" becomes "여행".
std::string PageTitle(const THtmlNode& Root) {
  std::string title = MetaContent(Root, "og:title");
  if (!title.empty()) return title;
  title = Label(Root.Find([](const THtmlNode& Node) { return Node.Is("title"); }));
  if (title.size() >= TitleEnd.size() && title.ends_with(TitleEnd)) title.resize(title.size() - TitleEnd.size());
  return title;
}

// Only pictures and line ends of a page too costly to parse as it stands:
// its text and pictures are kept, its structure is not.
std::string FlattenedPage(std::string_view Page) {
  std::string flat = "<div class=\"post-view\">";
  size_t at = 0;
  while (at < Page.size()) {
    const size_t open = Page.find('<', at);
    flat.append(Page.substr(at, open == std::string_view::npos ? std::string_view::npos : open - at));
    if (open == std::string_view::npos) break;
    const size_t close = Page.find('>', open);
    if (close == std::string_view::npos) break;
    const std::string tag = LowerAscii(Page.substr(open, std::min<size_t>(close - open, 5)));
    if (tag.starts_with("<img")) flat.append(Page.substr(open, close + 1 - open));
    else if (tag.starts_with("<br") || tag.starts_with("</p") || tag.starts_with("</div")) flat += "<br>";
    at = close + 1;
  }
  return flat + "</div>";
}

}  // namespace

TNaverPostPage ReadNaverPostPage(std::string_view Page, const TEditorContext& Context) {
  TNaverPostPage result;
  auto parsed = std::make_unique<THtmlDocument>(Page);
  if (parsed->Refused()) parsed = std::make_unique<THtmlDocument>(FlattenedPage(Page));
  const THtmlNode root = parsed->Root();

  if (const THtmlNode container = root.Find([](const THtmlNode& N) { return N.Is("div") && N.HasClass("se-main-container"); })) {
    result.Editor = TEditorKind::SmartEditorOne;
    result.Html = SmartEditorOneHtml(container, Context);
    if (const THtmlNode header = ByClass(root, "se-documentTitle")) {
      result.Title = Label(ByClass(header, "se-title-text"));
      result.DateText = Label(ByClass(header, "se_publishDate"));
    }
  } else if (const THtmlNode viewer = ByClass(root, "se_doc_viewer")) {
    result.Editor = TEditorKind::SmartEditor3;
    result.Html = SmartEditor3Html(viewer, Context);
    if (const THtmlNode header = ByClass(root, "se_title")) result.Title = Label(ByClass(header, "se_textarea"));
  } else if (THtmlNode body = ByClass(root, "post-view"); body || (body = ById(root, "postViewArea"))) {
    result.Editor = TEditorKind::SmartEditor2;
    result.Html = PlainEditorHtml(body, Context);
    result.Title = Label(ByClass(ByClass(root, "pcol1"), "htitle"));
    if (result.Title.empty()) result.Title = Label(ByClass(root, "itemSubjectBoldfont"));
  }

  if (result.Editor != TEditorKind::None) {
    result.Kind = TPostPageKind::Post;
    if (result.DateText.empty()) result.DateText = Label(ByClass(root, "se_publishDate"));
    if (result.DateText.empty()) result.DateText = Label(ByClass(root, "_postAddDate"));
    if (result.Title.empty()) result.Title = PageTitle(root);
    if (const THtmlNode series = ByClass(root, "blog2_series")) {
      const THtmlNode link = series.Find([](const THtmlNode& N) { return N.Is("a"); });
      result.CategoryName = Label(link);
      result.CategoryNo = GetBetween(std::string(link.Attr("href")) + "&", "categoryNo=", "&");
    }
    return result;
  }
  const std::string text = root.AllText();
  if (text.find(PrivateNotice) != std::string::npos || text.find(PrivateNoticeJoined) != std::string::npos)
    result.Kind = TPostPageKind::Private;
  return result;
}

}  // namespace tavrin
