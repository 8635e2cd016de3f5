#include "sources/navernow/HtmlCleaner.h"

#include <array>
#include <vector>

#include "sources/navernow/CodeBoxText.h"
#include "sources/navernow/EditorMediaUrl.h"
#include "sources/navernow/NumberedCodeTable.h"
#include "support/AsciiText.h"
#include "support/KeptStyle.h"
#include "support/EscapeMarkup.h"

namespace tavrin {

namespace {

constexpr std::string_view ZeroWidthSpace = "\xE2\x80\x8B";
constexpr std::string_view NoBreakSpace = "\xC2\xA0";
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
// Deeper than this, an element gives its text only: no page needs it, and the
// converter's own stack stays small.
constexpr int MaxDepth = 200;

// Elements whose content is no part of the post's text.
constexpr std::array<std::string_view, 13> DroppedTags{"script", "style",  "noscript", "template", "head",
                                                       "title",  "meta",   "link",     "button",   "input",
                                                       "select", "textarea", "svg"};

struct TagMapping {
  std::string_view From, To;
};

// Elements kept, some under a plainer name; all their attributes go.
constexpr std::array<TagMapping, 35> KeptTags{{
    {"p", "p"},         {"div", "div"},       {"center", "div"},  {"section", "div"},  {"article", "div"},
    {"b", "b"},         {"strong", "b"},      {"i", "i"},         {"em", "i"},         {"u", "u"},
    {"ins", "u"},       {"s", "s"},           {"strike", "s"},    {"del", "s"},        {"sup", "sup"},
    {"sub", "sub"},     {"code", "code"},     {"ul", "ul"},       {"ol", "ol"},        {"li", "li"},
    {"blockquote", "blockquote"}, {"h1", "h1"}, {"h2", "h2"},     {"h3", "h3"},        {"h4", "h4"},
    {"h5", "h5"},       {"h6", "h6"},         {"table", "table"}, {"caption", "caption"}, {"thead", "thead"},
    {"tbody", "tbody"}, {"tfoot", "tfoot"},   {"tr", "tr"},       {"td", "td"},        {"th", "th"},
}};

constexpr std::array<std::string_view, 19> BlockTags{
    "p",  "div", "ul", "ol", "li", "blockquote", "h1",    "h2",    "h3",    "h4",
    "h5", "h6",  "table", "caption", "thead", "tbody", "tfoot", "tr", "pre"};

// Inline elements that mean nothing without content: an empty one is left out.
constexpr std::array<std::string_view, 7> FormattingTags{"b", "i", "u", "s", "sup", "sub", "code"};

bool IsOneOf(std::string_view Tag, auto const& List) {
  for (const auto& item : List)
    if (item == Tag) return true;
  return false;
}

std::string_view KeptName(std::string_view Tag) {
  for (const auto& [from, to] : KeptTags)
    if (from == Tag) return to;
  return {};
}

// SmartEditor ONE's size classes ("se-fs-fs19") name the size in pixels; 15 is its text's own size.
std::string EditorFontSize(std::string_view Classes) {
  for (size_t at = Classes.find("se-fs-fs"); at != std::string_view::npos; at = Classes.find("se-fs-fs", at + 1)) {
    size_t end = at + 8;
    while (end < Classes.size() && Classes[end] >= '0' && Classes[end] <= '9') ++end;
    const std::string_view number = Classes.substr(at + 8, end - at - 8);
    if (number.empty() || number == "15" || (end < Classes.size() && !IsBlankByte(Classes[end]))) continue;
    return CssFontSize(std::string(number) + "px");
  }
  return {};
}

// The old font element's sizes 1 to 7, as browsers show them; 3 is the text's own.
constexpr std::array<std::string_view, 8> FontElementSizes{"", "10px", "13px", "", "18px", "24px", "32px", "48px"};

// The look an element's own markup asks for: its style attribute, the editors'
// size classes, the old font element's attributes.
TKeptStyle OwnStyle(const THtmlNode& Node) {
  TKeptStyle style = ReadKeptStyle(Node.Attr("style"));
  if (const std::string size = EditorFontSize(Node.Attr("class")); !size.empty()) style.FontSize = size;
  if (Node.Is("font")) {
    if (style.Color.empty())
      if (const std::string color = CssColor(Node.Attr("color")); color != "#000000") style.Color = color;
    const std::string_view size = TrimBlanks(Node.Attr("size"));
    if (style.FontSize.empty() && size.size() == 1 && size[0] >= '1' && size[0] <= '7')
      style.FontSize = FontElementSizes[static_cast<size_t>(size[0] - '0')];
  }
  return style;
}

}  // namespace

std::string_view AlignmentOf(const THtmlNode& Node) {
  const std::string_view classes = Node.Attr("class");
  const std::string align = LowerAscii(Node.Attr("align"));
  const std::string styled = ReadKeptStyle(Node.Attr("style")).Align;
  if (Node.Is("center")) return "center";
  for (std::string_view way : {"center", "right", "justify", "left"}) {
    if (classes.find(std::string("align-") + std::string(way)) != std::string_view::npos ||
        classes.find(std::string("align_") + std::string(way)) != std::string_view::npos || align == way || styled == way)
      return way;
  }
  return {};
}

std::string_view BoxAlignment(const THtmlNode& Box) {
  std::string_view found = AlignmentOf(Box);
  if (found.empty())
    Box.Find([&](const THtmlNode& Node) {
      found = AlignmentOf(Node);
      return !found.empty();
    });
  return found;
}

std::string AlignmentAttribute(std::string_view Align) {
  if (Align.empty() || Align == "left") return {};
  return " style=\"text-align:" + std::string(Align) + "\"";
}

std::string CleanLabel(std::string_view Text) {
  std::string out;
  bool blank = false;
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text.substr(i, 3) == ZeroWidthSpace || Text.substr(i, 3) == ByteOrderMark) {
      i += 2;
      continue;
    }
    bool isBlank = IsBlankByte(Text[i]);
    if (Text.substr(i, 2) == NoBreakSpace) {
      isBlank = true;
      ++i;
    }
    if (isBlank) {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += Text[i];
  }
  return out;
}


std::string THtmlCleaner::Take() {
  TrimTrailingBlank();
  return std::move(out_);
}


void THtmlCleaner::Children(const THtmlNode& Node, int Depth) {
  for (size_t i = 0; i < Node.ChildCount(); ++i) Any(Node.Child(i), Depth + 1);
}

void THtmlCleaner::Any(const THtmlNode& Node, int Depth) {
  if (Node.IsText()) {
    Text(Node.Text());
    return;
  }
  if (!Node.IsElement()) return;
  if (Depth > MaxDepth) {
    Text(Node.AllText());
    return;
  }
  const std::string tag = Node.Tag();
  // A GIF served as a video: the GIF itself is the picture.
  if (tag == "video" && Node.HasClass("_gifmp4") && !Node.Attr("data-gif-url").empty()) {
    PictureUrl(OriginalPictureUrl(AbsoluteUrl(Node.Attr("data-gif-url")), context_));
    return;
  }
  // The mobile view's lazy picture: no img until the page's scripts run.
  if (tag == "span" && Node.HasClass("_img") && !Node.Attr("thumburl").empty()) {
    PictureUrl(OriginalPictureUrl(AbsoluteUrl(Node.Attr("thumburl")), context_));
    return;
  }
  // Old posts embed their videos and players directly: a link to them is kept.
  if (tag == "iframe" || tag == "embed" || tag == "video" || tag == "audio") {
    Embedded(Node, Node.Attr("src"));
    return;
  }
  if (tag == "object") {
    Embedded(Node, Node.Attr("data"));
    return;
  }
  if (IsOneOf(tag, DroppedTags)) return;
  if (tag == "br") {
    Raw("<br>");
    atStart_ = true;
    return;
  }
  if (tag == "hr") {
    Block("<hr>");
    return;
  }
  if (tag == "img") {
    Picture(Node, Node.HasClass("se-sticker-image") || Node.HasClass("se_sticker_image"));
    return;
  }
  if (tag == "pre") {
    Code(Node);
    return;
  }
  if (tag == "table")
    if (const THtmlNode code = NumberedCodeCell(Node)) {
      Code(code, CodeBoxLanguage(Node));
      return;
    }
  if (tag == "a") {
    Link(Node, Depth);
    return;
  }
  if (tag == "span" || tag == "font") {
    Styled(Node, Depth);
    return;
  }
  const std::string_view kept = KeptName(tag);
  // The editors' own boxes are no part of the text (only a plain body's lines are
  // divs), but the alignment they give holds for the blocks inside.
  if (kept.empty() || (kept == "div" && !keepDivs_)) {
    const std::string_view outerAlign = inheritedAlign_;
    if (const std::string_view way = AlignmentOf(Node); !way.empty()) inheritedAlign_ = way;
    Children(Node, Depth);
    inheritedAlign_ = outerAlign;
    return;
  }
  // A list item's paragraphs would space the list out.
  if (kept == "p" && Node.Parent().Is("li")) {
    if (!atStart_) Raw("<br>");
    atStart_ = true;
    Children(Node, Depth);
    return;
  }
  if (inlineOnly_ && IsOneOf(kept, BlockTags)) {
    // In a title, paragraphs become line breaks.
    if (!atStart_ && (kept == "p" || kept == "div")) Raw("<br>");
    atStart_ = true;
    Children(Node, Depth);
    return;
  }
  Element(Node, kept, Depth);
}

void THtmlCleaner::Element(const THtmlNode& Node, std::string_view Name, int Depth) {
  const bool block = IsOneOf(Name, BlockTags);
  std::string open = "<" + std::string(Name);
  // A box's alignment holds for the blocks inside it that name none of their own.
  const std::string_view ownAlign = AlignmentOf(Node);
  const std::string_view outerAlign = inheritedAlign_;
  const bool cell = Name == "td" || Name == "th";
  if (Name == "p" || Name == "div" || Name[0] == 'h' || cell) {
    // A block keeps its alignment, a cell its highlight too. The colour a box
    // gives is a colouring tool's (a code box's light text on its dark ground), no author's.
    TKeptStyle style;
    if (cell) style.Background = OwnStyle(Node).Background;
    style.Align = ownAlign.empty() && !cell ? outerAlign : ownAlign;
    if (const std::string text = style.Text(); !text.empty()) open += " style=\"" + text + "\"";
  }
  // What this block says holds for what it holds; a table's cells say their own.
  if (Name == "p" || Name == "div" || Name[0] == 'h' || cell || Name == "table") inheritedAlign_ = {};
  if (Name == "td" || Name == "th") {
    for (std::string_view span : {"colspan", "rowspan"}) {
      const std::string_view value = Node.Attr(span);
      if (!value.empty() && value != "1" && value.size() < 4 &&
          value.find_first_not_of("0123456789") == std::string_view::npos)
        open += " " + std::string(span) + "=\"" + std::string(value) + "\"";
    }
  }
  if (Name == "table") open += " border=\"1\"";
  open += ">";
  if (block) TrimTrailingBlank();
  const size_t openStart = out_.size();
  const bool wasAtStart = atStart_;
  Raw(open);
  if (block) atStart_ = true;
  const size_t contentStart = out_.size();
  Children(Node, Depth);
  inheritedAlign_ = outerAlign;
  // A formatting element around nothing (a bold blank line) is no part of the post.
  // So is an old body's box that held only a layout spacer.
  if (out_.size() == contentStart && (Name == "div" || (!block && IsOneOf(Name, FormattingTags)))) {
    out_.resize(openStart);
    atStart_ = wasAtStart;
    return;
  }
  if (block) TrimTrailingBlank();
  // An empty paragraph is the editor's blank line; keep it visible.
  if ((Name == "p" || Name == "td" || Name == "th") && out_.size() == contentStart) Raw("&nbsp;");
  Raw("</" + std::string(Name) + ">");
  if (block) atStart_ = true;
}

void THtmlCleaner::Styled(const THtmlNode& Node, int Depth) {
  const std::string style = LowerAscii(Node.Attr("style"));
  std::vector<std::string_view> wraps;
  if (style.find("font-weight:bold") != std::string::npos || style.find("font-weight: bold") != std::string::npos ||
      style.find("font-weight:700") != std::string::npos || style.find("font-weight: 700") != std::string::npos)
    wraps.push_back("b");
  if (style.find("font-style:italic") != std::string::npos || style.find("font-style: italic") != std::string::npos)
    wraps.push_back("i");
  if (style.find("underline") != std::string::npos) wraps.push_back("u");
  if (style.find("line-through") != std::string::npos) wraps.push_back("s");
  TKeptStyle look = OwnStyle(Node);
  look.Align.clear();
  const std::string lookText = look.Text();
  const size_t openStart = out_.size();
  const bool wasAtStart = atStart_;
  if (!lookText.empty()) Raw("<span style=\"" + lookText + "\">");
  for (auto wrap : wraps) Raw("<" + std::string(wrap) + ">");
  const size_t contentStart = out_.size();
  Children(Node, Depth);
  if ((!wraps.empty() || !lookText.empty()) && out_.size() == contentStart) {
    out_.resize(openStart);
    atStart_ = wasAtStart;
    return;
  }
  for (auto it = wraps.rbegin(); it != wraps.rend(); ++it) Raw("</" + std::string(*it) + ">");
  if (!lookText.empty()) Raw("</span>");
}

void THtmlCleaner::Link(const THtmlNode& Node, int Depth) {
  const std::string href = SafeHref(Node.Attr("href"));
  if (href.empty()) {
    Children(Node, Depth);
    return;
  }
  Raw("<a href=\"" + EscapeMarkup(href, MarkupAttribute) + "\">");
  Children(Node, Depth);
  Raw("</a>");
}


void THtmlCleaner::Text(std::string_view Text) {
  for (size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    if (Text.substr(i, 3) == ZeroWidthSpace || Text.substr(i, 3) == ByteOrderMark) {
      i += 2;
      continue;
    }
    if (Text.substr(i, 2) == NoBreakSpace) {
      out_ += "&nbsp;";
      atStart_ = false;
      ++i;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f') {
      if (!atStart_ && !out_.empty() && out_.back() != ' ') out_ += ' ';
      continue;
    }
    switch (c) {
      case '&': out_ += "&amp;"; break;
      case '<': out_ += "&lt;"; break;
      case '>': out_ += "&gt;"; break;
      default: out_ += c;
    }
    atStart_ = false;
  }
}

void THtmlCleaner::Raw(std::string_view Html) {
  out_ += Html;
  atStart_ = false;
}

void THtmlCleaner::Block(std::string_view Html) {
  TrimTrailingBlank();
  Raw(Html);
  atStart_ = true;
}

void THtmlCleaner::Paragraph(std::string_view InnerHtml, std::string_view Align) {
  if (InnerHtml.empty()) return;
  Block("<p" + AlignmentAttribute(Align) + ">" + std::string(InnerHtml) + "</p>");
}

// A picture, at its original address unless it is a sticker (a small picture by nature).
void THtmlCleaner::Picture(const THtmlNode& Img, bool KeepSize) {
  std::string src(Img.Attr("data-lazy-src"));
  if (src.empty()) src = Img.Attr("src");
  if (src.empty()) src = Img.Attr("data-src");
  if (src.empty()) return;
  PictureUrl(KeepSize ? AbsoluteUrl(src) : OriginalPictureUrl(AbsoluteUrl(src), context_));
}

void THtmlCleaner::PictureUrl(const std::string& Url) {
  if (Url.empty() || IsLayoutSpacer(Url)) return;
  Raw("<img src=\"" + EscapeMarkup(Url, MarkupAttribute) + "\">");
}

namespace {

// Ids and keys of the site's videos are letters, digits, "-" and "_": anything
// else would change the request they go into.
bool IsVideoToken(std::string_view Text) {
  if (Text.empty() || Text.size() > 256) return false;
  for (const char c : Text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_')) return false;
  return true;
}

}  // namespace

void THtmlCleaner::SiteVideo(std::string_view VideoId, std::string_view Key, const std::string& Title,
                             const std::string& LinkHtml) {
  if (context_.OnSiteVideo && IsVideoToken(VideoId) && IsVideoToken(Key)) {
    TSourceVideo video{std::string(VideoId), std::string(Key), Title, LinkHtml.empty() ? std::string() : "<p>" + LinkHtml + "</p>"};
    const std::string marker = context_.OnSiteVideo(std::move(video));
    if (!marker.empty()) return Block(marker);
  }
  Paragraph(LinkHtml);
}

void THtmlCleaner::Embedded(const THtmlNode& Frame, std::string_view Address) {
  std::string src = SafeHref(Address);
  if (src.empty())
    if (const THtmlNode source = Frame.Find([](const THtmlNode& N) { return N.Is("source"); }))
      src = SafeHref(source.Attr("src"));
  if (src.empty()) return;
  src = VideoPageUrl(src);
  const std::string title = CleanLabel(Frame.Attr("title"));
  const std::string link = "<a href=\"" + EscapeMarkup(src, MarkupAttribute) + "\">[동영상] " + EscapeMarkup(title.empty() ? src : title, MarkupAttribute) + "</a>";
  // The old editor's own player names its video and key in its address.
  if (const TNaverPlayerVideo player = ReadNaverPlayerUrl(src); !player.VideoId.empty())
    return SiteVideo(player.VideoId, player.Key, title, link);
  Paragraph(link);
}

// Code keeps its lines and blanks; its line ends become line breaks.
void THtmlCleaner::Code(const THtmlNode& Node) { Code(Node, CodeBoxLanguage(Node)); }

void THtmlCleaner::Code(const THtmlNode& Node, std::string_view Language) {
  std::string text = CodeBoxText(Node);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  // Blank lines before the first line of code are the page's own indentation.
  for (size_t end = text.find('\n'); end != std::string::npos && text.find_first_not_of(" \r", 0) >= end;
       end = text.find('\n'))
    text.erase(0, end + 1);
  // The language is a plain word (CodeBoxLanguage): nothing in it needs escaping.
  std::string html = Language.empty() ? "<pre><code>" : "<pre><code class=\"language-" + std::string(Language) + "\">";
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') html += "<br>";
    else if (text.substr(i, 3) == ZeroWidthSpace) i += 2;
    else if (text[i] == '&') html += "&amp;";
    else if (text[i] == '<') html += "&lt;";
    else if (text[i] == '>') html += "&gt;";
    else if (text[i] != '\r') html += text[i];
  }
  html += "</code></pre>";
  Block(html);
}

// Inline content only (for titles): paragraphs inside become line breaks.
std::string THtmlCleaner::InlineHtml(const THtmlNode& Node) {
  THtmlCleaner inner(context_);
  inner.inlineOnly_ = true;
  inner.Children(Node, 0);
  return inner.Take();
}

std::string THtmlCleaner::SafeHref(std::string_view Href) const {
  const std::string href(TrimBlanks(Href));
  if (StartsWithNoCase(href, "http://") || StartsWithNoCase(href, "https://") || StartsWithNoCase(href, "mailto:"))
    return href;
  if (href.starts_with("//")) return "https:" + href;
  if (href.starts_with("/")) return context_.SiteBase + href;
  return {};
}

// A picture's address: only http and https, so that no script or SVG document stands in an img.
std::string THtmlCleaner::AbsoluteUrl(std::string_view Url) const {
  const std::string url(TrimBlanks(Url));
  if (url.starts_with("//")) return "https:" + url;
  if (url.starts_with("/")) return context_.SiteBase + url;
  if (StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://")) return url;
  return {};
}


void THtmlCleaner::TrimTrailingBlank() {
  while (!out_.empty() && out_.back() == ' ') out_.pop_back();
}

}  // namespace tavrin
