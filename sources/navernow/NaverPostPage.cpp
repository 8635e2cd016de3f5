/*
 * Turns the markup of one post page into a TNaverPostPage, or only into its kind. Both entry
 * points parse the page through TParsedPage and let FindEditorBody look for an editor's body
 * element; that choice decides which converter makes the HTML and where the title is looked for
 * first. Date, title, time and category are then filled by steps common to the editors. The
 * private notice is searched for only when no body was found. Nothing is kept from one call to the
 * next.
 */
#include "sources/navernow/NaverPostPage.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <memory>

#include "platform/HtmlDocument.h"
#include "sources/navernow/HtmlCleaner.h"
#include "sources/navernow/PlainEditor.h"
#include "sources/navernow/SmartEditor3.h"
#include "sources/navernow/SmartEditorOne.h"
#include "support/AsciiText.h"
#include "support/FlatHtml.h"
#include "support/TextCut.h"

namespace tavrin {

namespace {

// The two spellings differ only by the blank before the last word. The search compares exact
// bytes, so neither finds the other and both are needed.
constexpr std::string_view PrivateNotice = "비공개 글 입니다";
constexpr std::string_view PrivateNoticeJoined = "비공개 글입니다";
constexpr std::string_view TitleEnd = " : 네이버 블로그";

// An absent node gives an empty label, which the callers read as "not found here, try the next
// place".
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

// The og:title is taken as it stands; only the title element has the site's ending cut off, so "산책
// : 네이버 블로그" becomes "산책".
std::string PageTitle(const THtmlNode& Root) {
  std::string title = MetaContent(Root, "og:title");
  if (!title.empty()) return title;
  title = Label(Root.Find([](const THtmlNode& Node) { return Node.Is("title"); }));
  if (title.size() >= TitleEnd.size() && title.ends_with(TitleEnd)) title.resize(title.size() - TitleEnd.size());
  return title;
}

// A page whose parse would cost more than its size allows is read flat.
struct TParsedPage {
  // Both callers hold the parsed page in a local for as long as they use its nodes.
  std::unique_ptr<THtmlDocument> Document;
  explicit TParsedPage(std::string_view Page) : Document(std::make_unique<THtmlDocument>(Page)) {
    if (Document->Refused()) Document = std::make_unique<THtmlDocument>(FlattenedPage(Page));
  }
};

// Editor None goes with an empty Body.
struct TEditorBody {
  TEditorKind Editor = TEditorKind::None;
  THtmlNode Body;
};

// The old editor's body on the mobile view: the post stands in one wrapper of
// its own, which the desktop view does not have.
THtmlNode MobileBody(const THtmlNode& Content) {
  // The wrapper counts only when it stands alone: one div gives that div, while a div followed by
  // a p gives Content itself, so that no part of the post is dropped.
  THtmlNode only;
  for (size_t i = 0; i < Content.ChildCount(); ++i) {
    const THtmlNode child = Content.Child(i);
    if (child.IsText() && !TrimBlanks(child.Text()).empty()) return Content;
    // What is neither text nor element, such as a markup comment, does not stop the div from being
    // the only child.
    if (!child.IsElement()) continue;
    if (only || !child.Is("div")) return Content;
    only = child;
  }
  return only ? only : Content;
}

// The first match wins, newest editor first, so a newer body that sits inside a post-view or
// post_ct element is not taken for the old editor's.
TEditorBody FindEditorBody(const THtmlNode& Root) {
  if (const THtmlNode container = Root.Find([](const THtmlNode& N) { return N.Is("div") && N.HasClass("se-main-container"); }))
    return {TEditorKind::SmartEditorOne, container};
  if (const THtmlNode viewer = Root.Find([](const THtmlNode& N) { return N.Is("div") && N.HasClass("se_doc_viewer"); }))
    return {TEditorKind::SmartEditor3, viewer};
  // The id is looked up only when the class finds nothing; the assignment inside the condition
  // then carries that node into the result.
  if (THtmlNode body = ByClass(Root, "post-view", "div"); body || (body = ById(Root, "postViewArea")))
    return {TEditorKind::SmartEditor2, body};
  if (const THtmlNode mobile = ByClass(Root, "post_ct", "div")) return {TEditorKind::SmartEditor2, MobileBody(mobile)};
  return {};
}

// Text a reader sees: none of the scripts' or styles'.
void VisibleText(const THtmlNode& Node, std::string& Text) {
  // Text is joined in document order with nothing put between the pieces, so a notice split by
  // inline markup, "비공개 <b>글</b> 입니다", still comes out as one phrase.
  if (Node.IsText()) {
    Text += Node.Text();
    return;
  }
  if (!Node.IsElement() || Node.Is("script") || Node.Is("style") || Node.Is("template")) return;
  for (size_t i = 0; i < Node.ChildCount(); ++i) VisibleText(Node.Child(i), Text);
}

bool ShowsPrivateNotice(const THtmlNode& Root) {
  std::string text;
  VisibleText(Root, text);
  return text.find(PrivateNotice) != std::string::npos || text.find(PrivateNoticeJoined) != std::string::npos;
}

// The page's category link: the desktop view's series line or the mobile view's category line.
THtmlNode CategoryLink(const THtmlNode& Root) {
  // A box that is there but holds no link does not end the search; the next class is tried.
  for (std::string_view box : {"blog2_series", "blog_category"})
    if (const THtmlNode holder = ByClass(Root, box))
      if (const THtmlNode link = holder.Find([](const THtmlNode& N) { return N.Is("a"); })) return link;
  return {};
}

}  // namespace

// Decides in the same order as ReadNaverPostPage but converts nothing. A body outweighs the
// notice, so a post that merely quotes the notice's words is still a Post.
TPostPageKind NaverPostPageKind(std::string_view Page) {
  const TParsedPage parsed(Page);
  const THtmlNode root = parsed.Document->Root();
  if (FindEditorBody(root).Editor != TEditorKind::None) return TPostPageKind::Post;
  return ShowsPrivateNotice(root) ? TPostPageKind::Private : TPostPageKind::NoPost;
}

TNaverPostPage ReadNaverPostPage(std::string_view Page, const TEditorContext& Context) {
  TNaverPostPage result;
  const TParsedPage parsed(Page);
  const THtmlNode root = parsed.Document->Root();

  const TEditorBody found = FindEditorBody(root);
  result.Editor = found.Editor;
  switch (found.Editor) {
    case TEditorKind::SmartEditorOne:
      result.Html = SmartEditorOneHtml(found.Body, Context);
      if (const THtmlNode header = ByClass(root, "se-documentTitle")) {
        // The title's cover picture is the post's first picture.
        result.Html = SmartEditorOneCover(header, Context) + result.Html;
        result.Title = Label(ByClass(header, "se-title-text"));
        // A date found here keeps the search by date classes further down from running.
        result.DateText = Label(ByClass(header, "se_publishDate"));
      }
      break;
    case TEditorKind::SmartEditor3:
      result.Html = SmartEditor3Html(found.Body, Context);
      if (const THtmlNode header = ByClass(root, "se_title")) result.Title = Label(ByClass(header, "se_textarea"));
      break;
    case TEditorKind::SmartEditor2:
      result.Html = PlainEditorHtml(found.Body, Context);
      result.Title = Label(ByClass(ByClass(root, "pcol1"), "htitle"));
      if (result.Title.empty()) result.Title = Label(ByClass(root, "itemSubjectBoldfont"));
      break;
    case TEditorKind::None: break;
  }

  // These steps serve all three editors and fill the date and title only where the switch left
  // them empty.
  if (result.Editor != TEditorKind::None) {
    result.Kind = TPostPageKind::Post;
    // The desktop view's date line, then the mobile view's (old editor, then the newer ones).
    for (std::string_view dateClass : {"se_publishDate", "_postAddDate", "se_date", "blog_date"})
      if (result.DateText.empty()) result.DateText = Label(ByClass(root, dateClass));
    if (result.Title.empty()) result.Title = PageTitle(root);
    // The date line shows minutes; the page's property block keeps the moment in milliseconds.
    if (const THtmlNode property = ById(root, "_post_property")) {
      // The time counts only if the whole attribute is a number of 12 to 14 characters:
      // "1700000000000" gives 1700000000, while the ten digits of a time in seconds are refused
      // and leave 0.
      const std::string_view added = property.Attr("adddate");
      int64_t millis = 0;
      const auto [end, ec] = std::from_chars(added.data(), added.data() + added.size(), millis);
      if (ec == std::errc() && end == added.data() + added.size() && added.size() >= 12 && added.size() <= 14)
        result.AddedUnixSeconds = millis / 1000;
    }
    if (const THtmlNode link = CategoryLink(root)) {
      result.CategoryName = Label(link);
      // The added "&" gives the number an end mark even when it is the last parameter:
      // "?blogId=a&categoryNo=7" yields "7".
      result.CategoryNo = GetBetween(std::string(link.Attr("href")) + "&", "categoryNo=", "&");
    }
    return result;
  }
  // Without the notice either, Kind keeps its default NoPost and the other fields stay empty.
  if (ShowsPrivateNotice(root)) result.Kind = TPostPageKind::Private;
  return result;
}

}  // namespace tavrin
