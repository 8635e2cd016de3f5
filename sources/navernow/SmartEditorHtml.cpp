/*
 * Converts the body of a post from three kinds of editor markup into a small, plain set of HTML
 * elements. Each of the three entry functions at the end makes one CleanWriter, feeds it the
 * post's nodes and calls Take last. The two component editors go through a dispatcher that picks a
 * writer by class name, while a plain body goes straight to the generic walk. The output grows in
 * one string, and the flag atStart_ tells the next text whether a leading blank should be dropped.
 * Source attributes are not copied over: the few that are written are rebuilt.
 */
#include "sources/navernow/SmartEditorHtml.h"

#include <array>
#include <optional>
#include <vector>

#include "support/AsciiText.h"
#include "support/EscapeMarkup.h"
#include "support/PercentDecode.h"
#include "support/PercentEncode.h"
#include "support/TolerantJson.h"

namespace tavrin {

namespace {

// These three are compared as UTF-8 bytes. The loops below test 3, 2 and 3 bytes and then skip the
// rest of the sequence, so those lengths must match the constants.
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

// From is the tag as read, To the name written. The block and formatting lists are checked against
// To.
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

// Names after mapping, so center and section are covered by div. Blanks are trimmed around these
// elements, and InlineHtml unwraps them.
constexpr std::array<std::string_view, 19> BlockTags{
    "p",  "div", "ul", "ol", "li", "blockquote", "h1",    "h2",    "h3",    "h4",
    "h5", "h6",  "table", "caption", "thead", "tbody", "tfoot", "tr", "pre"};

// Inline elements that mean nothing without content: an empty one is left out.
constexpr std::array<std::string_view, 7> FormattingTags{"b", "i", "u", "s", "sup", "sub", "code"};

// The old editor's layout spacer: a transparent pixel, no picture of the post.
bool IsLayoutSpacer(std::string_view Url) {
  // The pattern starts at the colon, so it matches under http and https alike, and also with a
  // query behind it.
  return Url.find("://ssl.pstatic.net/static/blog/blank.gif") != std::string_view::npos;
}

// Compares bytes exactly, and the lists here hold lower-case names.
bool IsOneOf(std::string_view Tag, auto const& List) {
  for (const auto& item : List)
    if (item == Tag) return true;
  return false;
}

// An empty result means the tag is not kept, and Any then writes only its children. The view
// points into the constant table, so it stays valid.
std::string_view KeptName(std::string_view Tag) {
  for (const auto& [from, to] : KeptTags)
    if (from == Tag) return to;
  return {};
}

// Alignment a paragraph asks for, by the editor's class names or the old attribute.
std::string_view AlignmentOf(const THtmlNode& Node) {
  // Class names are searched in their own case, while style and align are lowered first.
  const std::string_view classes = Node.Attr("class");
  const std::string style = LowerAscii(Node.Attr("style"));
  const std::string align = LowerAscii(Node.Attr("align"));
  // The first match in this order wins, so a node with both center and right gives "center". Left
  // is not looked for and comes out as no alignment.
  for (std::string_view way : {"center", "right", "justify"}) {
    // The style is searched as text, not parsed, hence the two spellings with and without a blank
    // after the colon.
    if (classes.find(std::string("align-") + std::string(way)) != std::string_view::npos ||
        classes.find(std::string("align_") + std::string(way)) != std::string_view::npos || align == way ||
        style.find(std::string("text-align:") + std::string(way)) != std::string::npos ||
        style.find(std::string("text-align: ") + std::string(way)) != std::string::npos)
      return way;
  }
  return {};
}

// Appends cleaned HTML to one string. Nodes enter through Children or Any, which call each other
// down the tree, and the component writers add finished pieces with Block and Paragraph. An
// element that turns out empty is undone by cutting the string back to where its tag began, which
// works only because output goes to the end of out_.
class CleanWriter {
public:
  // Only a reference is kept, so the context must outlive the writer.
  explicit CleanWriter(const TEditorContext& Context) : context_(Context) {}

  // Moves the text out, so this is the last call on a writer.
  std::string Take() {
    TrimTrailingBlank();
    return std::move(out_);
  }

  // ---- the generic walk: kept elements, unwrapped others, dropped ones ----

  void Children(const THtmlNode& Node, int Depth) {
    // The generic walk counts depth here alone. Element, Styled and Link pass their depth on
    // unchanged and come back through this loop, so the limit in Any holds for them too.
    for (size_t i = 0; i < Node.ChildCount(); ++i) Any(Node.Child(i), Depth + 1);
  }

  // Writes one node. The special cases stand before the lookup in KeptTags and their order counts:
  // a lazy picture is a span and must be taken before Styled gets it, and a GIF served as a video
  // before Embedded makes a link of it.
  void Any(const THtmlNode& Node, int Depth) {
    if (Node.IsText()) {
      Text(Node.Text());
      return;
    }
    // Nodes that are neither text nor element, such as comments, leave nothing behind.
    if (!Node.IsElement()) return;
    // From depth 201 on the subtree is written as bare text. It still passes through Text, so it
    // is escaped like the rest.
    if (Depth > MaxDepth) {
      Text(Node.AllText());
      return;
    }
    const std::string tag = Node.Tag();
    // A GIF served as a video: the GIF itself is the picture.
    if (tag == "video" && Node.HasClass("_gifmp4") && !Node.Attr("data-gif-url").empty()) {
      // An address that AbsoluteUrl refuses stays empty all the way, and PictureUrl then writes
      // nothing.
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
      // An object element names its content in data instead of src.
      Embedded(Node, Node.Attr("data"));
      return;
    }
    if (IsOneOf(tag, DroppedTags)) return;
    if (tag == "br") {
      Raw("<br>");
      // Raw has just cleared the flag. Setting it again drops the blanks that follow the break.
      atStart_ = true;
      return;
    }
    if (tag == "hr") {
      Block("<hr>");
      return;
    }
    if (tag == "img") {
      // Stickers of both component editors keep their address as given; other pictures go through
      // OriginalPictureUrl.
      Picture(Node, Node.HasClass("se-sticker-image") || Node.HasClass("se_sticker_image"));
      return;
    }
    if (tag == "pre") {
      Code(Node);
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
    // An unknown tag is unwrapped, not dropped: its text and the kept elements inside it stay.
    if (kept.empty()) {
      Children(Node, Depth);
      return;
    }
    // The editors' own boxes are no part of the text; only a plain body's lines are divs.
    if (kept == "div" && !keepDivs_) {
      // Section, article and center were mapped to div, so they are unwrapped here as well.
      Children(Node, Depth);
      return;
    }
    // A list item's paragraphs would space the list out.
    if (kept == "p" && Node.Parent().Is("li")) {
      // The li has just set atStart_, so a first paragraph adds no break. Two paragraphs "a" and
      // "b" in one item give a, a break, b.
      if (!atStart_) Raw("<br>");
      atStart_ = true;
      Children(Node, Depth);
      return;
    }
    if (inlineOnly_ && IsOneOf(kept, BlockTags)) {
      // In a title, paragraphs become line breaks.
      if (!atStart_ && (kept == "p" || kept == "div")) Raw("<br>");
      // List items, cells and other blocks get no break, but a blank at their start is dropped all
      // the same.
      atStart_ = true;
      Children(Node, Depth);
      return;
    }
    Element(Node, kept, Depth);
  }

  // Writes the opening tag, the children and the closing tag, and compares lengths of out_ to see
  // whether the children wrote something. Empty elements collapse from the inside: an empty i
  // within a b is cut first, so the b then finds itself empty and is cut too.
  void Element(const THtmlNode& Node, std::string_view Name, int Depth) {
    const bool block = IsOneOf(Name, BlockTags);
    std::string open = "<" + std::string(Name);
    if (Name == "p" || Name == "div") {
      if (const auto way = AlignmentOf(Node); !way.empty()) open += " style=\"text-align:" + std::string(way) + "\"";
    }
    if (Name == "td" || Name == "th") {
      for (std::string_view span : {"colspan", "rowspan"}) {
        const std::string_view value = Node.Attr(span);
        // Only a number of one to three digits other than 1 is written: "3" is kept, while "100%"
        // and "1000" are left out.
        if (!value.empty() && value != "1" && value.size() < 4 &&
            value.find_first_not_of("0123456789") == std::string_view::npos)
          open += " " + std::string(span) + "=\"" + std::string(value) + "\"";
      }
    }
    // The source's border settings are not carried over, so this is what makes the cells' edges
    // show.
    if (Name == "table") open += " border=\"1\"";
    open += ">";
    if (block) TrimTrailingBlank();
    // Taken after the trim and before the tag, so that cutting back to here removes the tag and
    // nothing else.
    const size_t openStart = out_.size();
    // Raw clears the flag, and an element that is cut out again must leave it as it was.
    const bool wasAtStart = atStart_;
    Raw(open);
    // Indentation after a block's opening tag is dropped until real content comes. After an inline
    // tag the flag stays cleared, so a blank there is kept.
    if (block) atStart_ = true;
    const size_t contentStart = out_.size();
    Children(Node, Depth);
    // A formatting element around nothing (a bold blank line) is no part of the post.
    // So is an old body's box that held only a layout spacer.
    if (out_.size() == contentStart && (Name == "div" || (!block && IsOneOf(Name, FormattingTags)))) {
      // Only a div or a formatting element is cut. Other empty blocks, such as a list item, keep
      // their tags.
      out_.resize(openStart);
      atStart_ = wasAtStart;
      return;
    }
    // The trim cannot reach past the opening tag, which does not end in a blank.
    if (block) TrimTrailingBlank();
    // An empty paragraph is the editor's blank line; keep it visible.
    if ((Name == "p" || Name == "td" || Name == "th") && out_.size() == contentStart) Raw("&nbsp;");
    Raw("</" + std::string(Name) + ">");
    if (block) atStart_ = true;
  }

  // Searches the inline style of a span or font for four looks and writes each as its plain
  // element. With none found, the children go out without a wrapper.
  void Styled(const THtmlNode& Node, int Depth) {
    const std::string style = LowerAscii(Node.Attr("style"));
    std::vector<std::string_view> wraps;
    if (style.find("font-weight:bold") != std::string::npos || style.find("font-weight: bold") != std::string::npos ||
        style.find("font-weight:700") != std::string::npos || style.find("font-weight: 700") != std::string::npos)
      wraps.push_back("b");
    if (style.find("font-style:italic") != std::string::npos || style.find("font-style: italic") != std::string::npos)
      wraps.push_back("i");
    // The bare word is enough, so it is found wherever text-decoration lists it.
    if (style.find("underline") != std::string::npos) wraps.push_back("u");
    if (style.find("line-through") != std::string::npos) wraps.push_back("s");
    const size_t openStart = out_.size();
    const bool wasAtStart = atStart_;
    // Opened in the order b, i, u, s and closed in reverse, so that they nest: bold underlined
    // text is a b around a u.
    for (auto wrap : wraps) Raw("<" + std::string(wrap) + ">");
    const size_t contentStart = out_.size();
    Children(Node, Depth);
    // Wrappers around nothing are cut as in Element, with the line state put back.
    if (!wraps.empty() && out_.size() == contentStart) {
      out_.resize(openStart);
      atStart_ = wasAtStart;
      return;
    }
    for (auto it = wraps.rbegin(); it != wraps.rend(); ++it) Raw("</" + std::string(*it) + ">");
  }

  void Link(const THtmlNode& Node, int Depth) {
    // An address that SafeHref refuses, such as a script or a bare fragment, costs only the link;
    // its content is still written.
    const std::string href = SafeHref(Node.Attr("href"));
    if (href.empty()) {
      Children(Node, Depth);
      return;
    }
    Raw("<a href=\"" + EscapeMarkup(href, MarkupAttribute) + "\">");
    Children(Node, Depth);
    Raw("</a>");
  }

  // ---- pieces ----

  void Text(std::string_view Text) {
    // Copies text byte by byte and collapses white space as a browser would: "a", a line end,
    // three blanks and "b" give "a b". The bytes of longer UTF-8 characters pass through the
    // default case unchanged.
    for (size_t i = 0; i < Text.size(); ++i) {
      const char c = Text[i];
      // Three bytes are skipped in all: two here and one by the loop's own step.
      if (Text.substr(i, 3) == ZeroWidthSpace || Text.substr(i, 3) == ByteOrderMark) {
        i += 2;
        continue;
      }
      // Written as an entity, it does not merge with blanks beside it. It also counts as content,
      // so a paragraph holding just this is not empty.
      if (Text.substr(i, 2) == NoBreakSpace) {
        out_ += "&nbsp;";
        atStart_ = false;
        ++i;
        continue;
      }
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f') {
        // Looks at the output, not at the input, so a run of blanks that spans two text nodes
        // still becomes one.
        if (!atStart_ && !out_.empty() && out_.back() != ' ') out_ += ' ';
        continue;
      }
      // Quotes are left alone, as this text goes between tags and not into an attribute.
      switch (c) {
        case '&': out_ += "&amp;"; break;
        case '<': out_ += "&lt;"; break;
        case '>': out_ += "&gt;"; break;
        default: out_ += c;
      }
      atStart_ = false;
    }
  }

  // Takes finished markup and escapes nothing. It clears atStart_, so a caller that begins a new
  // line must set the flag after this call, not before.
  void Raw(std::string_view Html) {
    out_ += Html;
    atStart_ = false;
  }

  // For markup that stands on its own line. It need not be balanced: the quotation writers pass
  // the opening and closing tags in separate calls.
  void Block(std::string_view Html) {
    TrimTrailingBlank();
    Raw(Html);
    atStart_ = true;
  }

  void Paragraph(std::string_view InnerHtml) {
    // Component writers rely on this test and pass on strings that may be empty. What they pass
    // must be escaped already.
    if (InnerHtml.empty()) return;
    Block("<p>" + std::string(InnerHtml) + "</p>");
  }

  // A picture, at its original address unless it is a sticker (a small picture by nature).
  void Picture(const THtmlNode& Img, bool KeepSize) {
    // The lazy address goes first, since src may then be only a placeholder. A picture with none
    // of the three is left out.
    std::string src(Img.Attr("data-lazy-src"));
    if (src.empty()) src = Img.Attr("src");
    if (src.empty()) src = Img.Attr("data-src");
    if (src.empty()) return;
    PictureUrl(KeepSize ? AbsoluteUrl(src) : OriginalPictureUrl(AbsoluteUrl(src), context_));
  }

  void PictureUrl(const std::string& Url) {
    // The spacer is tested on the final address, so it is caught whichever attribute it came from.
    if (Url.empty() || IsLayoutSpacer(Url)) return;
    Raw("<img src=\"" + EscapeMarkup(Url, MarkupAttribute) + "\">");
  }

  void Embedded(const THtmlNode& Frame, std::string_view Address) {
    // The element may have no address of its own, as when a video lists source elements; the one
    // Find gives is then used. With no usable address nothing is written.
    std::string src = SafeHref(Address);
    if (src.empty())
      if (const THtmlNode source = Frame.Find([](const THtmlNode& N) { return N.Is("source"); }))
        src = SafeHref(source.Attr("src"));
    if (src.empty()) return;
    // Done before the label is chosen, so a link without a title shows the same address it leads
    // to.
    src = VideoPageUrl(src);
    const std::string title = CleanLabel(Frame.Attr("title"));
    Paragraph("<a href=\"" + EscapeMarkup(src, MarkupAttribute) + "\">[동영상] " + EscapeMarkup(title.empty() ? src : title, MarkupAttribute) + "</a>");
  }

  // Code keeps its lines and blanks; its line ends become line breaks.
  void Code(const THtmlNode& Node) {
    // Works in two steps: the raw text is gathered and trimmed while line ends are still single
    // characters, and only then turned into markup.
    std::string text;
    CodeText(Node, text, 0);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    // Blank lines before the first line of code are the page's own indentation.
    for (size_t end = text.find('\n'); end != std::string::npos && text.find_first_not_of(" \r", 0) >= end;
         end = text.find('\n'))
      text.erase(0, end + 1);
    // A blank line followed by four blanks and "int x;" has lost the blank line by now but kept
    // the four blanks, so the first line of code stays in step with the others.
    std::string html = "<pre><code>";
    // Carriage returns and zero-width spaces vanish here, so a Windows line end gives one break.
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

  // The recursion shares one Text, and each call reads its last character to know whether a line
  // is still open.
  void CodeText(const THtmlNode& Node, std::string& Text, int Depth) {
    if (Node.IsText()) {
      // A tab becomes one blank, whatever column it stands in.
      for (char c : Node.Text()) Text += c == '\t' ? ' ' : c;
      return;
    }
    // Buttons are among the dropped tags, so their labels do not get into the code.
    if (!Node.IsElement() || IsOneOf(Node.Tag(), DroppedTags)) return;
    if (Depth > MaxDepth) {
      Text += Node.AllText();
      return;
    }
    const std::string tag = Node.Tag();
    if (tag == "br") {
      Text += '\n';
      return;
    }
    const bool line = tag == "p" || tag == "div" || tag == "li";
    // Ends only a line that is open, so nested boxes add no blank lines. A div that holds just a
    // br after a finished line still gives one, as the br adds its own line end.
    if (line && !Text.empty() && Text.back() != '\n') Text += '\n';
    for (size_t i = 0; i < Node.ChildCount(); ++i) CodeText(Node.Child(i), Text, Depth + 1);
    if (line && !Text.empty() && Text.back() != '\n') Text += '\n';
  }

  // Inline content only (for titles): paragraphs inside become line breaks.
  std::string InlineHtml(const THtmlNode& Node) {
    // A writer of its own starts with a fresh line state, and the caller can test the result
    // before it writes tags around it.
    CleanWriter inner(context_);
    inner.inlineOnly_ = true;
    inner.Children(Node, 0);
    return inner.Take();
  }

  // Gives an address that may stand in a link, or an empty string, which callers treat as no link.
  std::string SafeHref(std::string_view Href) const {
    const std::string href(TrimBlanks(Href));
    if (StartsWithNoCase(href, "http://") || StartsWithNoCase(href, "https://") || StartsWithNoCase(href, "mailto:"))
      return href;
    // Must stand before the test for a single slash, which would match too and put SiteBase in
    // front of a host name.
    if (href.starts_with("//")) return "https:" + href;
    if (href.starts_with("/")) return context_.SiteBase + href;
    // Relative paths, fragments and other schemes end here.
    return {};
  }

  // A picture's address: only http and https, so that no script or SVG document stands in an img.
  std::string AbsoluteUrl(std::string_view Url) const {
    // Differs from SafeHref in refusing mailto, which cannot be a picture.
    const std::string url(TrimBlanks(Url));
    if (url.starts_with("//")) return "https:" + url;
    if (url.starts_with("/")) return context_.SiteBase + url;
    if (StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://")) return url;
    return {};
  }

  const TEditorContext& Context() const { return context_; }
  // Call it before the walk, which reads the flag at each div it meets.
  void KeepDivs() { keepDivs_ = true; }

private:
  // Takes plain blanks only. No-break spaces are in the output as entities and stay.
  void TrimTrailingBlank() {
    while (!out_.empty() && out_.back() == ' ') out_.pop_back();
  }

  const TEditorContext& context_;
  std::string out_;
  // True while the current line has no content yet, so blanks are dropped. It starts as true so
  // that the post does not begin with one.
  bool atStart_ = true;
  // Set only on the inner writer of InlineHtml.
  bool inlineOnly_ = false;
  // Stays off for both component editors, where a div is layout.
  bool keepDivs_ = false;
};

// ---- SmartEditor ONE ----

std::optional<TJsonValue> ModuleData(const THtmlNode& Component) {
  // A component without a script and data that cannot be read both give no value, so callers need
  // a single test.
  const THtmlNode script = Component.Find([](const THtmlNode& Node) {
    return Node.Is("script") && Node.HasClass("__se_module_data");
  });
  if (!script) return std::nullopt;
  // Newer pages add a second form of the data, and some carry only that one.
  const std::string_view data = script.HasAttr("data-module") ? script.Attr("data-module") : script.Attr("data-module-v2");
  return ReadTolerantJson(data);
}

// One paragraph for a link card of either editor: its title as the link, its summary below.
void LinkCard(CleanWriter& Out, const std::string& Href, const std::string& Title, const std::string& Summary) {
  // A card without a title shows its address instead. With no title, address or summary, no
  // paragraph is written.
  const std::string label = EscapeMarkup(Title.empty() ? Href : Title, MarkupAttribute);
  if (label.empty() && Summary.empty()) return;
  // Without an address the title stays as bold text.
  std::string html = Href.empty() ? "<b>" + label + "</b>" : "<a href=\"" + EscapeMarkup(Href, MarkupAttribute) + "\"><b>" + label + "</b></a>";
  if (!Summary.empty()) html += "<br>" + EscapeMarkup(Summary, MarkupAttribute);
  Out.Paragraph(html);
}

// A link to the page a video is seen on, named by its title.
void VideoLink(CleanWriter& Out, const std::string& Url, const std::string& Title) {
  Out.Paragraph("<a href=\"" + EscapeMarkup(Url, MarkupAttribute) + "\">[동영상] " +
                EscapeMarkup(Title.empty() ? Url : Title, MarkupAttribute) + "</a>");
}

// Gives the kind without its prefix: class se-sticker gives "sticker". When several classes match,
// the order of the array decides. A kind that is not listed gives an empty string, which
// OneComponent treats as unknown.
std::string ComponentType(const THtmlNode& Component) {
  static constexpr std::array<std::string_view, 20> types{
      "documentTitle", "text",     "image",      "imageStrip", "imageGroup", "sticker",  "video",
      "oglink",        "oembed",   "code",       "quotation",  "horizontalLine", "sectionTitle", "table",
      "file",          "placesMap", "material",  "formula",    "schedule",   "map"};
  for (auto type : types)
    if (Component.HasClass("se-" + std::string(type))) return std::string(type);
  return {};
}

// Puts the pictures into one paragraph and the captions after it, so in a group the captions
// follow the whole group.
void OneImages(CleanWriter& Out, const THtmlNode& Component) {
  // Each picture: the link's data names the original; the img only a placeholder.
  std::string pictures;
  Component.ForEach(
      [](const THtmlNode& Node) {
        // A bare img is accepted too, for pictures that have no such link around them.
        return (Node.Is("a") && Node.HasClass("se-module-image-link")) ||
               (Node.Is("img") && Node.HasClass("se-image-resource"));
      },
      [&](const THtmlNode& Node) {
        std::string url;
        std::string link;
        if (Node.Is("a")) {
          if (const auto data = ReadTolerantJson(Node.Attr("data-linkdata"))) {
            url = (*data)["src"].AsText();
            // The data can hold a link that is switched off, so the picture becomes a link only
            // when linkUse is true.
            if ((*data)["linkUse"].IsTrue()) link = Out.SafeHref((*data)["link"].AsText());
          }
          // Reached when the data is missing, unreadable or without src; the img inside the link
          // then has to serve.
          if (url.empty()) {
            const THtmlNode img = Node.Find([](const THtmlNode& N) { return N.Is("img"); });
            if (img) url = img.Attr("data-lazy-src").empty() ? img.Attr("src") : img.Attr("data-lazy-src");
          }
        } else {
          url = Node.Attr("data-lazy-src").empty() ? Node.Attr("src") : Node.Attr("data-lazy-src");
        }
        url = OriginalPictureUrl(Out.AbsoluteUrl(url), Out.Context());
        // Leaves out this picture only; the others of the component still go out.
        if (url.empty()) return;
        const std::string img = "<img src=\"" + EscapeMarkup(url, MarkupAttribute) + "\">";
        pictures += link.empty() ? img : "<a href=\"" + EscapeMarkup(link, MarkupAttribute) + "\">" + img + "</a>";
      });
  Out.Paragraph(pictures);
  Component.ForEach([](const THtmlNode& Node) { return Node.HasClass("se-caption") || Node.HasClass("se-image-caption"); },
                    [&](const THtmlNode& Node) {
                      const std::string caption = Out.InlineHtml(Node);
                      Out.Paragraph(caption);
                    });
}

void OneSticker(CleanWriter& Out, const THtmlNode& Component) {
  std::string pictures;
  Component.ForEach([](const THtmlNode& Node) { return Node.Is("img"); },
                    [&](const THtmlNode& Node) {
                      // OriginalPictureUrl is not applied, so a size asked for in the address
                      // stays.
                      const std::string url = Out.AbsoluteUrl(Node.Attr("src"));
                      if (!url.empty()) pictures += "<img src=\"" + EscapeMarkup(url, MarkupAttribute) + "\">";
                    });
  Out.Paragraph(pictures);
}

// Classes are tried in the order given, so callers put the preferred one first. An element whose
// text is blank counts as missing, and the next class gets its turn.
std::string FirstText(const THtmlNode& Component, std::initializer_list<std::string_view> Classes) {
  for (auto cls : Classes)
    if (const THtmlNode node = Component.FindClass(cls)) {
      std::string text = CleanLabel(node.AllText());
      if (!text.empty()) return text;
    }
  return {};
}

// Links to the post itself, where the video can be seen, as no page address is read here. The
// title shown in the component wins over the two in the module data, and a fixed word stands in
// when all are empty.
void OneVideo(CleanWriter& Out, const THtmlNode& Component) {
  std::string title = FirstText(Component, {"se-video-title", "se-media-title", "se-module-video-title"});
  if (const auto data = ModuleData(Component)) {
    // Refers into data, so it must not be used after this block.
    const TJsonValue& inner = (*data)["data"];
    if (title.empty()) title = CleanLabel(inner["mediaMeta"]["title"].AsText());
    if (title.empty()) title = CleanLabel(inner["title"].AsText());
  }
  const std::string link = Out.Context().PostUrl;
  Out.Paragraph("<a href=\"" + EscapeMarkup(link, MarkupAttribute) + "\">[동영상] " + EscapeMarkup(title.empty() ? "동영상" : title, MarkupAttribute) +
                "</a>");
}

// Looks for the address in steps, each taken only while url is empty: three data fields, the
// frame's src, then the post's own address. The paragraph is therefore written in each case.
void OneEmbed(CleanWriter& Out, const THtmlNode& Component) {
  std::string url, title;
  if (const auto data = ModuleData(Component)) {
    const TJsonValue& inner = (*data)["data"];
    for (auto name : {"inputUrl", "originalUrl", "url"}) {
      // An address that SafeHref refuses counts as missing, so the next name is tried.
      if (url.empty()) url = Out.SafeHref(inner[name].AsText());
    }
    title = CleanLabel(inner["title"].AsText());
  }
  if (url.empty())
    if (const THtmlNode frame = Component.Find([](const THtmlNode& N) { return N.Is("iframe"); }))
      url = VideoPageUrl(Out.SafeHref(frame.Attr("src")));
  if (url.empty()) url = Out.Context().PostUrl;
  if (title.empty()) title = FirstText(Component, {"se-oembed-title"});
  Out.Paragraph("<a href=\"" + EscapeMarkup(url, MarkupAttribute) + "\">[동영상] " + EscapeMarkup(title.empty() ? url : title, MarkupAttribute) + "</a>");
}

void OneLinkCard(CleanWriter& Out, const THtmlNode& Component) {
  const THtmlNode info = Component.Find([](const THtmlNode& N) { return N.Is("a") && N.HasClass("se-oglink-info"); });
  std::string href = info ? Out.SafeHref(info.Attr("href")) : std::string();
  // The info link may be missing or have a refused address; another link in the card then serves.
  if (href.empty())
    if (const THtmlNode any = Component.Find([](const THtmlNode& N) { return N.Is("a") && N.HasAttr("href"); }))
      href = Out.SafeHref(any.Attr("href"));
  LinkCard(Out, href, FirstText(Component, {"se-oglink-title"}), FirstText(Component, {"se-oglink-summary"}));
}

// A formula's module is empty: the module data holds its LaTeX and a ready picture of it.
void OneFormula(CleanWriter& Out, const THtmlNode& Component) {
  // Has three outcomes, tried in order: a picture with the LaTeX as its alt text, the LaTeX alone
  // as code, or whatever the component shows together with a call to OnUnreadable.
  std::string latex, picture;
  if (const auto data = ModuleData(Component)) {
    const TJsonValue& inner = (*data)["data"];
    picture = Out.SafeHref(inner["thumbnail"]["src"].AsText());
    // SafeHref also lets mailto through, which is no address for an img.
    if (!StartsWithNoCase(picture, "http")) picture.clear();
    // The data holds markup as a string, so it is parsed as a small document of its own.
    // CleanLabel returns a new string, so latex does not depend on that document.
    const THtmlDocument html(inner["html"].AsText());
    latex = CleanLabel(html.Root().FindClass("mq-selectable").AllText());
    // The loop below takes off one pair of dollar signs at a time: "$$x^2$$" becomes "$x^2$" and
    // then "x^2".
    if (latex.empty()) latex = CleanLabel(inner["latex"].AsText());
    // The editor writes inline math between dollar signs; the LaTeX is what lies between.
    while (latex.size() >= 2 && latex.front() == '$' && latex.back() == '$') latex = CleanLabel(latex.substr(1, latex.size() - 2));
  }
  if (!picture.empty()) {
    std::string html = "<p>";
    html += "<img src=\"" + EscapeMarkup(OriginalPictureUrl(picture, Out.Context()), MarkupAttribute) + "\"";
    if (!latex.empty()) html += " alt=\"" + EscapeMarkup(latex, MarkupAttribute) + "\"";
    // Block and not Paragraph, because the string already brings its own p element.
    Out.Block(html + "></p>");
    return;
  }
  if (!latex.empty()) return Out.Paragraph("<code>" + EscapeMarkup(latex, MarkupAttribute) + "</code>");
  // Whatever the module shows is kept; the reader is told the formula itself was not.
  CleanWriter inner(Out.Context());
  inner.Children(Component, 1);
  Out.Paragraph(inner.Take());
  // The callback is optional, so it is tested before it is called.
  if (Out.Context().OnUnreadable) Out.Context().OnUnreadable("수식을 읽지 못했습니다");
}

void OneQuotation(CleanWriter& Out, const THtmlNode& Component, int Depth) {
  // The two ends of the quotation are written by separate calls, so no return may come between
  // them.
  Out.Block("<blockquote>");
  const THtmlNode quote = Component.FindClass("se-quote");
  Out.Children(quote ? quote : Component, Depth);
  if (const THtmlNode cite = Component.FindClass("se-cite")) {
    const std::string text = CleanLabel(cite.AllText());
    // The source goes inside the quotation, as its last paragraph.
    if (!text.empty()) Out.Paragraph("&mdash; " + EscapeMarkup(text, MarkupAttribute));
  }
  Out.Block("</blockquote>");
}

void OneFile(CleanWriter& Out, const THtmlNode& Component) {
  Component.ForEach([](const THtmlNode& N) { return N.HasClass("se-file-name-container") || N.HasClass("se-module-file"); },
                    [&](const THtmlNode& Node) {
                      // Name and extension are joined as they stand, with nothing put between
                      // them.
                      const std::string name = FirstText(Node, {"se-file-name"}) + FirstText(Node, {"se-file-extension"});
                      const THtmlNode save = Node.Find([](const THtmlNode& N) { return N.Is("a") && N.HasAttr("href"); });
                      const std::string href = save ? Out.SafeHref(save.Attr("href")) : std::string();
                      const std::string label = "[첨부파일] " + EscapeMarkup(name, MarkupAttribute);
                      // Without a usable link the file is still named, as plain text.
                      Out.Paragraph(href.empty() ? label : "<a href=\"" + EscapeMarkup(href, MarkupAttribute) + "\">" + label + "</a>");
                    });
}

// A map address a reader can open for a place: its own entry when the data names it, else a search.
std::string PlaceUrl(std::string_view PlaceId, std::string_view Name, std::string_view Address) {
  // Only an id made wholly of digits goes into the path; one like "12a" falls through to the
  // search.
  if (!PlaceId.empty() && PlaceId.find_first_not_of("0123456789") == std::string_view::npos)
    return "https://map.naver.com/p/entry/place/" + std::string(PlaceId);
  // Name and address form one query: "Cafe" and "Seoul" give "Cafe Seoul". When both are empty so
  // is the result, and the caller falls back further.
  std::string query(Name);
  if (!Address.empty()) query += (query.empty() ? "" : " ") + std::string(Address);
  if (query.empty()) return {};
  return "https://map.naver.com/p/search/" + PercentEncode(query, PercentUrlName);
}

// Writes one paragraph for each place title. The address is sought in this order: the href of the
// link around the title, the place named in that link's data, a search for the visible title and
// address, and last the post itself.
void OneMap(CleanWriter& Out, const THtmlNode& Component) {
  bool any = false;
  Component.ForEach([](const THtmlNode& N) { return N.HasClass("se-map-title"); },
                    [&](const THtmlNode& Title) {
                      any = true;
                      const std::string title = CleanLabel(Title.AllText());
                      // The address belongs to the same place entry as the title.
                      THtmlNode place = Title.Parent();
                      std::string address = FirstText(place, {"se-map-address"});
                      // Goes one level further up at most, since a wider search could pick up the
                      // address of another place.
                      if (address.empty() && place.Parent()) address = FirstText(place.Parent(), {"se-map-address"});
                      // The climb starts at the title itself, which may be the link, and ends at a
                      // link or at the top of the tree.
                      THtmlNode link = Title;
                      while (link && !link.Is("a")) link = link.Parent();
                      std::string href = link ? Out.SafeHref(link.Attr("href")) : std::string();
                      // A href such as "#" is refused by SafeHref, so links that only work through
                      // scripts come here.
                      if (href.empty() && link) {
                        const auto data = ReadTolerantJson(link.Attr("data-linkdata"));
                        const std::string name = data ? CleanLabel((*data)["name"].AsText()) : std::string();
                        const std::string at = data ? CleanLabel((*data)["address"].AsText()) : std::string();
                        // The fields of the data win, and the visible texts fill in what they
                        // lack.
                        href = PlaceUrl(data ? (*data)["placeId"].AsText() : std::string(), name.empty() ? title : name,
                                        at.empty() ? address : at);
                      }
                      // Serves titles that have no link around them. It stays empty only when
                      // title and address are both empty.
                      if (href.empty()) href = PlaceUrl({}, title, address);
                      if (href.empty()) href = Out.Context().PostUrl;
                      std::string html = "<a href=\"" + EscapeMarkup(href, MarkupAttribute) + "\">[지도] " + EscapeMarkup(title, MarkupAttribute) + "</a>";
                      if (!address.empty()) html += " " + EscapeMarkup(address, MarkupAttribute);
                      Out.Paragraph(html);
                    });
  // A map without titles still leaves a link to the post in its place.
  if (!any) Out.Paragraph("<a href=\"" + EscapeMarkup(Out.Context().PostUrl, MarkupAttribute) + "\">[지도]</a>");
}

// Picks the writer for one component. Material and schedule have a name in ComponentType but no
// branch here, so they take the same path at the end as unknown kinds.
void OneComponent(CleanWriter& Out, const THtmlNode& Component) {
  const std::string type = ComponentType(Component);
  if (type == "documentTitle") return;
  if (type == "image" || type == "imageStrip" || type == "imageGroup") return OneImages(Out, Component);
  if (type == "sticker") return OneSticker(Out, Component);
  if (type == "video") return OneVideo(Out, Component);
  if (type == "oembed") return OneEmbed(Out, Component);
  if (type == "oglink") return OneLinkCard(Out, Component);
  if (type == "horizontalLine") return Out.Block("<hr>");
  if (type == "quotation") return OneQuotation(Out, Component, 1);
  if (type == "file") return OneFile(Out, Component);
  if (type == "placesMap" || type == "map") return OneMap(Out, Component);
  if (type == "formula") return OneFormula(Out, Component);
  if (type == "sectionTitle") {
    // Built first, so that a heading without content writes no tags.
    const std::string title = Out.InlineHtml(Component);
    if (!title.empty()) Out.Block("<h3>" + title + "</h3>");
    return;
  }
  if (type == "code") {
    // The code itself is the view inside the source box, without the box's own indentation.
    THtmlNode source = Component.FindClass("__se_code_view");
    if (!source) source = Component.FindClass("se-code-source");
    // With neither box found, the whole component is read as code.
    Out.Code(source ? source : Component);
    return;
  }
  // Text, table and every kind not known here: their content as it stands, so nothing is lost.
  if (type == "text" || type == "table") return Out.Children(Component, 1);
  // Goes to a writer of its own, because only the result shows whether it needs a paragraph. Bare
  // words get one, while content that begins with a block must not be put inside a p.
  CleanWriter inner(Out.Context());
  inner.Children(Component, 1);
  const std::string html = inner.Take();
  if (html.empty()) return;
  // The prefix for p also covers pre, and the one for h covers headings and hr. A div cannot come
  // first, as this writer does not keep divs.
  if (html.front() == '<' && (html.starts_with("<p") || html.starts_with("<ul") || html.starts_with("<ol") ||
                              html.starts_with("<table") || html.starts_with("<h") || html.starts_with("<blockquote") ||
                              html.starts_with("<pre") || html.starts_with("<hr")))
    Out.Block(html);
  else
    Out.Paragraph(html);
}

// A picture: the link data names the original; the img holds a blurred placeholder.
void Editor3Image(CleanWriter& Out, const THtmlNode& Component) {
  std::string pictures;
  Component.ForEach([](const THtmlNode& N) { return N.Is("img") && N.HasClass("se_mediaImage"); },
                    [&](const THtmlNode& Img) {
                      std::string url;
                      // The link stands just around the picture.
                      THtmlNode up = Img.Parent();
                      // Climbs from the img's parent through three ancestors at most and ends once
                      // an address is found.
                      for (int level = 0; level < 3 && up && url.empty(); ++level, up = up.Parent())
                        if (up.Is("a") && up.HasAttr("data-linkdata"))
                          if (const auto data = ReadTolerantJson(up.Attr("data-linkdata"))) url = (*data)["src"].AsText();
                      // Without link data the lazy address is preferred to src.
                      if (url.empty()) url = Img.Attr("data-lazy-src").empty() ? Img.Attr("src") : Img.Attr("data-lazy-src");
                      url = OriginalPictureUrl(Out.AbsoluteUrl(url), Out.Context());
                      if (!url.empty()) pictures += "<img src=\"" + EscapeMarkup(url, MarkupAttribute) + "\">";
                    });
  // With no usable picture the component's other content is still written, by the generic walk.
  if (pictures.empty()) return Out.Children(Component, 1);
  Out.Paragraph(pictures);
  if (const THtmlNode caption = Component.FindClass("se_mediaCaption")) Out.Paragraph(Out.InlineHtml(caption));
}

// A video plays in a frame; its caption is its title.
void Editor3Video(CleanWriter& Out, const THtmlNode& Component) {
  const THtmlNode frame = Component.Find([](const THtmlNode& N) { return N.Is("iframe") && N.HasAttr("src"); });
  const std::string url = frame ? VideoPageUrl(Out.SafeHref(frame.Attr("src"))) : std::string();
  // An empty url covers both a missing frame and a refused address. Below this line frame exists,
  // so its title can be read.
  if (url.empty()) return OneVideo(Out, Component);
  std::string title = FirstText(Component, {"se_mediaCaption"});
  if (title.empty()) title = CleanLabel(frame.Attr("title"));
  VideoLink(Out, url, title);
}

void Editor3LinkCard(CleanWriter& Out, const THtmlNode& Component) {
  const THtmlNode box = Component.Find([](const THtmlNode& N) { return N.Is("a") && N.HasClass("se_og_box"); });
  const std::string href = box ? Out.SafeHref(box.Attr("href")) : std::string();
  // Missing parts go in as empty strings, which LinkCard sorts out.
  LinkCard(Out, href, FirstText(Component, {"se_og_tit"}), FirstText(Component, {"se_og_desc"}));
}

// The classes are tested from top to bottom and the first match decides, whatever other classes
// the component has.
void Editor3Component(CleanWriter& Out, const THtmlNode& Component) {
  // The title component repeats the post's title; the rest is the body.
  if (Component.HasClass("se_documentTitle") || Component.HasClass("se_title")) return;
  if (Component.HasClass("se_horizontalLine")) return Out.Block("<hr>");
  if (Component.HasClass("se_sticker")) return OneSticker(Out, Component);
  if (Component.HasClass("se_code")) return Out.Code(Component);
  if (Component.HasClass("se_sectionTitle")) {
    const std::string title = Out.InlineHtml(Component);
    if (!title.empty()) Out.Block("<h3>" + title + "</h3>");
    return;
  }
  if (Component.HasClass("se_quotation")) {
    // Children writes a blockquote it finds inside, so adding another would nest the quotation
    // twice.
    const bool own = static_cast<bool>(Component.Find([](const THtmlNode& N) { return N.Is("blockquote"); }));
    if (!own) Out.Block("<blockquote>");
    Out.Children(Component, 1);
    if (!own) Out.Block("</blockquote>");
    return;
  }
  if (Component.HasClass("se_video")) return Editor3Video(Out, Component);
  if (Component.HasClass("se_image")) return Editor3Image(Out, Component);
  if (Component.HasClass("se_oglink")) return Editor3LinkCard(Out, Component);
  // Text and unknown kinds end here, their boxes unwrapped and their content kept.
  Out.Children(Component, 1);
}

}  // namespace

// Makes a label of single-spaced plain text with no blank at either end. The result is not
// escaped, so callers escape it before it goes into markup.
std::string CleanLabel(std::string_view Text) {
  std::string out;
  bool blank = false;
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text.substr(i, 3) == ZeroWidthSpace || Text.substr(i, 3) == ByteOrderMark) {
      i += 2;
      continue;
    }
    bool isBlank = IsBlankByte(Text[i]);
    // The first of the two bytes is not a blank by itself, so the pair is tested as a whole and
    // its second byte skipped.
    if (Text.substr(i, 2) == NoBreakSpace) {
      isBlank = true;
      ++i;
    }
    if (isBlank) {
      // A blank is only noted here and written before the next visible byte, so trailing ones
      // never appear. While out is empty it is not even noted, which drops leading ones: " a  b "
      // gives "a b".
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += Text[i];
  }
  return out;
}

// Takes the type parameter, which asks for a sized copy, out of a site picture's address. A query
// of type=w773&x=1 becomes x=1, and type=w773 alone leaves no query at all.
std::string OriginalPictureUrl(std::string_view Url, const TEditorContext& Context) {
  const std::string url(TrimBlanks(Url));
  const size_t query = url.find('?');
  // Addresses of other sites stay as they are, since type may mean something else there. The same
  // goes when no callback is set to tell them apart.
  if (query == std::string::npos || !Context.IsSitePicture || !Context.IsSitePicture(url)) return url;
  // An outside link's thumbnail wraps the address of a sized copy: "?src=%22…%3Ftype%3Dw773%22&type=ff120".
  if (url.find("dthumb") != std::string::npos) {
    // The added separators let one search find src at the start, in the middle or at the end of
    // the query.
    const std::string wrapped = "&" + url.substr(query + 1) + "&";
    const size_t at = wrapped.find("&src=");
    if (at != std::string::npos) {
      // The value starts five bytes after the match, the length of "&src=". The separator added at
      // the end makes sure the second search succeeds.
      std::string inner = PercentDecode(wrapped.substr(at + 5, wrapped.find('&', at + 5) - at - 5), false);
      // The length test keeps a single quote mark from counting as both ends.
      if (inner.size() >= 2 && inner.front() == '"' && inner.back() == '"') inner = inner.substr(1, inner.size() - 2);
      // The inner address must be a site picture and no wrapper itself, so the call below goes
      // just one level deeper. Otherwise the outer address is kept and only loses its type.
      if ((StartsWithNoCase(inner, "https://") || StartsWithNoCase(inner, "http://")) &&
          inner.find("dthumb") == std::string::npos && Context.IsSitePicture(inner))
        return OriginalPictureUrl(inner, Context);
    }
  }
  std::string kept;
  // A view into url, which must not change while the loop runs.
  std::string_view rest = std::string_view(url).substr(query + 1);
  while (!rest.empty()) {
    const size_t amp = rest.find('&');
    const std::string_view param = rest.substr(0, amp);
    // Empty parameters from doubled separators are dropped as well. The test is on the start, so a
    // name that merely ends in type is kept.
    if (!param.empty() && !param.starts_with("type=")) {
      // The first parameter kept brings the question mark back; later ones bring the separator.
      kept += kept.empty() ? "?" : "&";
      kept += param;
    }
    if (amp == std::string_view::npos) break;
    rest.remove_prefix(amp + 1);
  }
  return url.substr(0, query) + kept;
}

// Turns the address of a YouTube player into that of the video's watch page. Other addresses come
// back trimmed but otherwise unchanged.
std::string VideoPageUrl(std::string_view Url) {
  const std::string url(TrimBlanks(Url));
  for (std::string_view player : {"://www.youtube.com/embed/", "://youtube.com/embed/", "://www.youtube-nocookie.com/embed/",
                                  "://m.youtube.com/embed/"}) {
    const size_t at = url.find(player);
    // The scheme before the match is four or five characters long for http and https. A match
    // further in is a player named inside some other address.
    if (at == std::string::npos || at > 6) continue;
    const size_t start = at + player.size();
    // The id ends at the first character that is no letter, digit, hyphen or underscore:
    // "AbC_1-2?rel=0" gives "AbC_1-2". Player settings after it are dropped.
    size_t end = start;
    while (end < url.size() && ((url[end] >= '0' && url[end] <= '9') || (LowerByte(url[end]) >= 'a' && LowerByte(url[end]) <= 'z') || url[end] == '-' || url[end] == '_')) ++end;
    // A player address without an id has no watch page to lead to.
    if (end == start) return url;
    return "https://www.youtube.com/watch?v=" + url.substr(start, end - start);
  }
  return url;
}

std::string SmartEditorOneHtml(const THtmlNode& Container, const TEditorContext& Context) {
  // One writer serves all components, so the line state carries over from each to the next.
  CleanWriter out(Context);
  Container.ForEach([](const THtmlNode& Node) { return Node.HasClass("se-component"); },
                    [&](const THtmlNode& Component) { OneComponent(out, Component); });
  return out.Take();
}

std::string SmartEditor3Html(const THtmlNode& Viewer, const TEditorContext& Context) {
  // The cover goes out before the walk, because Editor3Component skips the title component it
  // stands in.
  CleanWriter out(Context);
  // The title's cover picture is the post's first picture.
  const THtmlNode title = Viewer.FindClass("se_documentTitle");
  if (const THtmlNode cover = title ? title.FindClass("se_background_img", "img") : THtmlNode())
    out.Paragraph("<img src=\"" + EscapeMarkup(OriginalPictureUrl(out.AbsoluteUrl(cover.Attr("src")), Context), MarkupAttribute) + "\">");
  const auto isComponent = [](const THtmlNode& Node) { return Node.HasClass("se_component"); };
  const auto component = [&](const THtmlNode& Component) { Editor3Component(out, Component); };
  // The body's components stand in the description wraps; the title has a wrap of its own.
  bool wraps = false;
  Viewer.ForEach([](const THtmlNode& Node) { return Node.HasClass("se_component_wrap") && Node.HasClass("sect_dsc"); },
                 [&](const THtmlNode& Wrap) {
                   // Set for a wrap even if it holds no components, so the fallback is only for
                   // viewers without such a wrap.
                   wraps = true;
                   Wrap.ForEach(isComponent, component);
                 });
  // This walk covers the title as well, which Editor3Component leaves out.
  if (!wraps) Viewer.ForEach(isComponent, component);
  return out.Take();
}

std::string PlainEditorHtml(const THtmlNode& Body, const TEditorContext& Context) {
  CleanWriter out(Context);
  // Needed before the walk: without it, lines typed as divs would run together.
  out.KeepDivs();
  // Starts with Body's children, so Body itself leaves no element in the result.
  out.Children(Body, 0);
  return out.Take();
}

}  // namespace tavrin
