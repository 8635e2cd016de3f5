#include "sources/NaverPostPage.h"

#include "platform/HtmlDocument.h"
#include "support/AsciiText.h"
#include "support/Ufunction.h"

namespace tavrin {

namespace {

constexpr std::string_view PrivateNotice = "비공개 글 입니다";
constexpr std::string_view PrivateNoticeJoined = "비공개 글입니다";
constexpr std::string_view TitleEnd = " : 네이버 블로그";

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

std::string PageTitle(const THtmlNode& Root) {
  std::string title = MetaContent(Root, "og:title");
  if (!title.empty()) return title;
  title = Label(Root.Find([](const THtmlNode& Node) { return Node.Is("title"); }));
  if (title.size() >= TitleEnd.size() && title.ends_with(TitleEnd)) title.resize(title.size() - TitleEnd.size());
  return title;
}

}  // namespace

TNaverPostPage ReadNaverPostPage(std::string_view Page, const TEditorContext& Context) {
  TNaverPostPage result;
  const THtmlDocument document(Page);
  const THtmlNode root = document.Root();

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
