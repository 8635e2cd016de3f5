#include "sources/SmartEditorHtml.h"

#include <array>
#include <optional>
#include <vector>

#include "support/AsciiText.h"
#include "support/EscapeMarkup.h"
#include "support/TolerantJson.h"
#include "support/Ufunction.h"

namespace tavrin {

namespace {

// These are UTF-8 byte sequences of three, two and three bytes. The scanning loops compare that
// many bytes and then step over the rest themselves, so that no half of a character reaches the
// output.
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

// From is the tag as the page has it, To the tag written in its place.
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

// The lists are tested against the kept name, not the page's tag. A center or section element
// needs no entry here, since it has become a div by then.
constexpr std::array<std::string_view, 19> BlockTags{
    "p",  "div", "ul", "ol", "li", "blockquote", "h1",    "h2",    "h3",    "h4",
    "h5", "h6",  "table", "caption", "thead", "tbody", "tfoot", "tr", "pre"};

bool IsOneOf(std::string_view Tag, auto const& List) {
  for (const auto& item : List)
    if (item == Tag) return true;
  return false;
}

// An empty result means the tag is not in the table; the walk then leaves the tag out and writes
// its children.
std::string_view KeptName(std::string_view Tag) {
  for (const auto& [from, to] : KeptTags)
    if (from == Tag) return to;
  return {};
}

// Alignment a paragraph asks for, by the editor's class names or the old attribute.
std::string_view AlignmentOf(const THtmlNode& Node) {
  // Class names are matched as substrings, so a longer name ending in "align-center" counts too.
  // Style and align are lowered first because pages write them in either case. Left alignment is
  // not looked for: it gives an empty result, and the paragraph gets no style.
  const std::string_view classes = Node.Attr("class");
  const std::string style = LowerAscii(Node.Attr("style"));
  const std::string align = LowerAscii(Node.Attr("align"));
  for (std::string_view way : {"center", "right", "justify"}) {
    if (classes.find(std::string("align-") + std::string(way)) != std::string_view::npos ||
        classes.find(std::string("align_") + std::string(way)) != std::string_view::npos || align == way ||
        style.find(std::string("text-align:") + std::string(way)) != std::string::npos ||
        style.find(std::string("text-align: ") + std::string(way)) != std::string::npos)
      return way;
  }
  return {};
}

class CleanWriter {
public:
  explicit CleanWriter(const TEditorContext& Context) : context_(Context) {}

  // The string is moved out, so the writer is done after this call.
  std::string Take() {
    TrimTrailingBlank();
    return std::move(out_);
  }

  // ---- the generic walk: kept elements, unwrapped others, dropped ones ----

  void Children(const THtmlNode& Node, int Depth) {
    for (size_t i = 0; i < Node.ChildCount(); ++i) Any(Node.Child(i), Depth + 1);
  }

  void Any(const THtmlNode& Node, int Depth) {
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
    if (tag == "a") {
      Link(Node, Depth);
      return;
    }
    if (tag == "span" || tag == "font") {
      Styled(Node, Depth);
      return;
    }
    const std::string_view kept = KeptName(tag);
    if (kept.empty()) {
      Children(Node, Depth);
      return;
    }
    // The editors' own boxes are no part of the text; only a plain body's lines are divs.
    if (kept == "div" && !keepDivs_) {
      Children(Node, Depth);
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

  void Element(const THtmlNode& Node, std::string_view Name, int Depth) {
    const bool block = IsOneOf(Name, BlockTags);
    std::string open = "<" + std::string(Name);
    if (Name == "p" || Name == "div") {
      if (const auto way = AlignmentOf(Node); !way.empty()) open += " style=\"text-align:" + std::string(way) + "\"";
    }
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
    Raw(open);
    if (block) atStart_ = true;
    const size_t contentStart = out_.size();
    Children(Node, Depth);
    if (block) TrimTrailingBlank();
    // An empty paragraph is the editor's blank line; keep it visible.
    if ((Name == "p" || Name == "td" || Name == "th") && out_.size() == contentStart) Raw("&nbsp;");
    Raw("</" + std::string(Name) + ">");
    if (block) atStart_ = true;
  }

  void Styled(const THtmlNode& Node, int Depth) {
    const std::string style = LowerAscii(Node.Attr("style"));
    std::vector<std::string_view> wraps;
    if (style.find("font-weight:bold") != std::string::npos || style.find("font-weight: bold") != std::string::npos ||
        style.find("font-weight:700") != std::string::npos || style.find("font-weight: 700") != std::string::npos)
      wraps.push_back("b");
    if (style.find("font-style:italic") != std::string::npos || style.find("font-style: italic") != std::string::npos)
      wraps.push_back("i");
    if (style.find("underline") != std::string::npos) wraps.push_back("u");
    if (style.find("line-through") != std::string::npos) wraps.push_back("s");
    for (auto wrap : wraps) Raw("<" + std::string(wrap) + ">");
    Children(Node, Depth);
    for (auto it = wraps.rbegin(); it != wraps.rend(); ++it) Raw("</" + std::string(*it) + ">");
  }

  void Link(const THtmlNode& Node, int Depth) {
    const std::string href = SafeHref(Node.Attr("href"));
    // When the address is turned down, the link goes but the text and pictures inside it stay.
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
    // A run of blanks becomes one space, and none at the start of a line: "a", blank, line end,
    // blank, "b" gives "a b". Other bytes pass through one at a time, which leaves longer UTF-8
    // characters whole.
    for (size_t i = 0; i < Text.size(); ++i) {
      const char c = Text[i];
      if (Text.substr(i, 3) == ZeroWidthSpace || Text.substr(i, 3) == ByteOrderMark) {
        i += 2;
        continue;
      }
      // A no-break space is content, not a blank: it is not merged with its neighbours, and a
      // paragraph holding nothing else does not count as empty.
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

  // Nothing is escaped here. The flag is cleared even when a tag ends a line, so callers writing a
  // break or a block set it again afterwards.
  void Raw(std::string_view Html) {
    out_ += Html;
    atStart_ = false;
  }

  // Stands for output that begins and ends a block: spaces before it are removed and blanks after
  // it are dropped.
  void Block(std::string_view Html) {
    TrimTrailingBlank();
    Raw(Html);
    atStart_ = true;
  }

  // InnerHtml must be escaped already. Empty content writes no paragraph, so callers can pass
  // whatever they gathered without testing it first.
  void Paragraph(std::string_view InnerHtml) {
    if (InnerHtml.empty()) return;
    Block("<p>" + std::string(InnerHtml) + "</p>");
  }

  // A picture, at its original address unless it is a sticker (a small picture by nature).
  void Picture(const THtmlNode& Img, bool KeepSize) {
    // The lazy address comes first because src may hold just a placeholder until the page's
    // scripts run.
    std::string src(Img.Attr("data-lazy-src"));
    if (src.empty()) src = Img.Attr("src");
    if (src.empty()) src = Img.Attr("data-src");
    if (src.empty()) return;
    PictureUrl(KeepSize ? AbsoluteUrl(src) : OriginalPictureUrl(AbsoluteUrl(src), context_));
  }

  void PictureUrl(const std::string& Url) {
    if (Url.empty()) return;
    Raw("<img src=\"" + EscapeMarkup(Url, MarkupAttribute) + "\">");
  }

  void Embedded(const THtmlNode& Frame, std::string_view Address) {
    std::string src = SafeHref(Address);
    if (src.empty())
      if (const THtmlNode source = Frame.Find([](const THtmlNode& N) { return N.Is("source"); }))
        src = SafeHref(source.Attr("src"));
    if (src.empty()) return;
    const std::string title = CleanLabel(Frame.Attr("title"));
    Paragraph("<a href=\"" + EscapeMarkup(src, MarkupAttribute) + "\">[동영상] " + EscapeMarkup(title.empty() ? src : title, MarkupAttribute) + "</a>");
  }

  // Code keeps its lines and blanks; its line ends become line breaks.
  void Code(const THtmlNode& Node) {
    std::string text;
    CodeText(Node, text, 0);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    while (!text.empty() && text.front() == '\n') text.erase(0, 1);
    std::string html = "<pre><code>";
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

  // A p, div or li begins and ends a line, but adds a line end only where the text does not have
  // one yet. Two divs "a" and "b" therefore give two lines with no blank line between. An empty
  // div between them adds nothing, while a div holding a br adds one blank line.
  void CodeText(const THtmlNode& Node, std::string& Text, int Depth) {
    if (Node.IsText()) {
      for (char c : Node.Text()) Text += c == '\t' ? ' ' : c;
      return;
    }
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
    if (line && !Text.empty() && Text.back() != '\n') Text += '\n';
    for (size_t i = 0; i < Node.ChildCount(); ++i) CodeText(Node.Child(i), Text, Depth + 1);
    if (line && !Text.empty() && Text.back() != '\n') Text += '\n';
  }

  // Inline content only (for titles): paragraphs inside become line breaks.
  std::string InlineHtml(const THtmlNode& Node) {
    // A second writer keeps this output apart from the buffer and atStart_ of the first. The
    // caller gets a string it can test for emptiness before writing a heading or caption around
    // it.
    CleanWriter inner(context_);
    inner.inlineOnly_ = true;
    inner.Children(Node, 0);
    return inner.Take();
  }

  // Web and mail addresses pass as they are, and a path from the site's root gets SiteBase in
  // front. Anything else gives an empty string, such as "javascript:void(0)", "#top" or a relative
  // "page.html". Callers take empty as the sign that there is no link to write.
  std::string SafeHref(std::string_view Href) const {
    const std::string href(TrimBlanks(Href));
    if (StartsWithNoCase(href, "http://") || StartsWithNoCase(href, "https://") || StartsWithNoCase(href, "mailto:"))
      return href;
    if (href.starts_with("//")) return "https:" + href;
    if (href.starts_with("/")) return context_.SiteBase + href;
    return {};
  }

  // A picture's address: only http and https, so that no script or SVG document stands in an img.
  std::string AbsoluteUrl(std::string_view Url) const {
    const std::string url(TrimBlanks(Url));
    // Two slashes must be tested before one, or an address that starts with a host name would be
    // appended to SiteBase as a path.
    if (url.starts_with("//")) return "https:" + url;
    if (url.starts_with("/")) return context_.SiteBase + url;
    if (StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://")) return url;
    return {};
  }

  const TEditorContext& Context() const { return context_; }
  // Has to be called before the walk starts, since divs already passed are not revisited. A writer
  // made by InlineHtml does not take the setting over.
  void KeepDivs() { keepDivs_ = true; }

private:
  // Removes plain spaces alone; a no-break space was written as an entity and stays.
  void TrimTrailingBlank() {
    while (!out_.empty() && out_.back() == ' ') out_.pop_back();
  }

  // Held by reference, so the context must outlive the writer.
  const TEditorContext& context_;
  std::string out_;
  bool atStart_ = true;
  bool inlineOnly_ = false;
  bool keepDivs_ = false;
};

// ---- SmartEditor ONE ----

std::optional<TJsonValue> ModuleData(const THtmlNode& Component) {
  const THtmlNode script = Component.Find([](const THtmlNode& Node) {
    return Node.Is("script") && Node.HasClass("__se_module_data");
  });
  if (!script) return std::nullopt;
  return ReadTolerantJson(script.Attr("data-module"));
}

std::string ComponentType(const THtmlNode& Component) {
  // The names are tried in this order. A component that matches none gives an empty string;
  // OneComponent has no branch for that, nor for "material" or "schedule", and writes them all
  // through the generic walk.
  static constexpr std::array<std::string_view, 20> types{
      "documentTitle", "text",     "image",      "imageStrip", "imageGroup", "sticker",  "video",
      "oglink",        "oembed",   "code",       "quotation",  "horizontalLine", "sectionTitle", "table",
      "file",          "placesMap", "material",  "formula",    "schedule",   "map"};
  for (auto type : types)
    if (Component.HasClass("se-" + std::string(type))) return std::string(type);
  return {};
}

void OneImages(CleanWriter& Out, const THtmlNode& Component) {
  // Each picture: the link's data names the original; the img only a placeholder.
  std::string pictures;
  // A match is either a link around a picture or an img. For a link the address in its data is
  // taken first; data that cannot be read or names no source falls back to the img inside it.
  Component.ForEach(
      [](const THtmlNode& Node) {
        return (Node.Is("a") && Node.HasClass("se-module-image-link")) ||
               (Node.Is("img") && Node.HasClass("se-image-resource"));
      },
      [&](const THtmlNode& Node) {
        std::string url;
        std::string link;
        if (Node.Is("a")) {
          if (const auto data = ReadTolerantJson(Node.Attr("data-linkdata"))) {
            url = (*data)["src"].AsText();
            // The picture gets a link when the data says one is in use and SafeHref accepts its
            // address.
            if ((*data)["linkUse"].IsTrue()) link = Out.SafeHref((*data)["link"].AsText());
          }
          if (url.empty()) {
            const THtmlNode img = Node.Find([](const THtmlNode& N) { return N.Is("img"); });
            if (img) url = img.Attr("data-lazy-src").empty() ? img.Attr("src") : img.Attr("data-lazy-src");
          }
        } else {
          url = Node.Attr("data-lazy-src").empty() ? Node.Attr("src") : Node.Attr("data-lazy-src");
        }
        url = OriginalPictureUrl(Out.AbsoluteUrl(url), Out.Context());
        if (url.empty()) return;
        const std::string img = "<img src=\"" + EscapeMarkup(url, MarkupAttribute) + "\">";
        pictures += link.empty() ? img : "<a href=\"" + EscapeMarkup(link, MarkupAttribute) + "\">" + img + "</a>";
      });
  // The pictures of the whole component share one paragraph, which keeps a strip or group
  // together. Captions follow, with a paragraph for each that holds something.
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
                      // The address is not passed through OriginalPictureUrl, so its size
                      // parameter stays and the sticker keeps its small size.
                      const std::string url = Out.AbsoluteUrl(Node.Attr("src"));
                      if (!url.empty()) pictures += "<img src=\"" + EscapeMarkup(url, MarkupAttribute) + "\">";
                    });
  Out.Paragraph(pictures);
}

// The classes are tried in the order given, and one whose element holds nothing but blanks is
// passed over for the next.
std::string FirstText(const THtmlNode& Component, std::initializer_list<std::string_view> Classes) {
  for (auto cls : Classes)
    if (const THtmlNode node = Component.FindClass(cls)) {
      std::string text = CleanLabel(node.AllText());
      if (!text.empty()) return text;
    }
  return {};
}

void OneVideo(CleanWriter& Out, const THtmlNode& Component) {
  // The title shown on the page comes first, then two places in the module data, and last the
  // plain word for a video. The link leads to the post itself, because the data is read here for a
  // title and not for an address.
  std::string title = FirstText(Component, {"se-video-title", "se-media-title", "se-module-video-title"});
  if (const auto data = ModuleData(Component)) {
    const TJsonValue& inner = (*data)["data"];
    if (title.empty()) title = CleanLabel(inner["mediaMeta"]["title"].AsText());
    if (title.empty()) title = CleanLabel(inner["title"].AsText());
  }
  const std::string link = Out.Context().PostUrl;
  Out.Paragraph("<a href=\"" + EscapeMarkup(link, MarkupAttribute) + "\">[동영상] " + EscapeMarkup(title.empty() ? "동영상" : title, MarkupAttribute) +
                "</a>");
}

void OneEmbed(CleanWriter& Out, const THtmlNode& Component) {
  std::string url, title;
  if (const auto data = ModuleData(Component)) {
    const TJsonValue& inner = (*data)["data"];
    for (auto name : {"inputUrl", "originalUrl", "url"}) {
      if (url.empty()) url = Out.SafeHref(inner[name].AsText());
    }
    title = CleanLabel(inner["title"].AsText());
  }
  if (url.empty())
    if (const THtmlNode frame = Component.Find([](const THtmlNode& N) { return N.Is("iframe"); }))
      url = Out.SafeHref(frame.Attr("src"));
  if (url.empty()) url = Out.Context().PostUrl;
  if (title.empty()) title = FirstText(Component, {"se-oembed-title"});
  Out.Paragraph("<a href=\"" + EscapeMarkup(url, MarkupAttribute) + "\">[동영상] " + EscapeMarkup(title.empty() ? url : title, MarkupAttribute) + "</a>");
}

void OneLinkCard(CleanWriter& Out, const THtmlNode& Component) {
  const THtmlNode info = Component.Find([](const THtmlNode& N) { return N.Is("a") && N.HasClass("se-oglink-info"); });
  std::string href = info ? Out.SafeHref(info.Attr("href")) : std::string();
  if (href.empty())
    if (const THtmlNode any = Component.Find([](const THtmlNode& N) { return N.Is("a") && N.HasAttr("href"); }))
      href = Out.SafeHref(any.Attr("href"));
  const std::string title = FirstText(Component, {"se-oglink-title"});
  const std::string summary = FirstText(Component, {"se-oglink-summary"});
  const std::string label = EscapeMarkup(title.empty() ? href : title, MarkupAttribute);
  std::string html = href.empty() ? "<b>" + label + "</b>" : "<a href=\"" + EscapeMarkup(href, MarkupAttribute) + "\"><b>" + label + "</b></a>";
  if (!summary.empty()) html += "<br>" + EscapeMarkup(summary, MarkupAttribute);
  Out.Paragraph(html);
}

void OneQuotation(CleanWriter& Out, const THtmlNode& Component, int Depth) {
  // The quoted text goes through the generic walk, and its source follows as a last paragraph
  // behind a dash, still inside the quotation. Writing both ends with Block drops the blanks next
  // to them.
  Out.Block("<blockquote>");
  const THtmlNode quote = Component.FindClass("se-quote");
  Out.Children(quote ? quote : Component, Depth);
  if (const THtmlNode cite = Component.FindClass("se-cite")) {
    const std::string text = CleanLabel(cite.AllText());
    if (!text.empty()) Out.Paragraph("&mdash; " + EscapeMarkup(text, MarkupAttribute));
  }
  Out.Block("</blockquote>");
}

void OneFile(CleanWriter& Out, const THtmlNode& Component) {
  Component.ForEach([](const THtmlNode& N) { return N.HasClass("se-file-name-container") || N.HasClass("se-module-file"); },
                    [&](const THtmlNode& Node) {
                      // Name and extension stand in separate elements and are joined with nothing
                      // between. Without an accepted address the label is written as plain text,
                      // so the reader still learns that a file was attached.
                      const std::string name = FirstText(Node, {"se-file-name"}) + FirstText(Node, {"se-file-extension"});
                      const THtmlNode save = Node.Find([](const THtmlNode& N) { return N.Is("a") && N.HasAttr("href"); });
                      const std::string href = save ? Out.SafeHref(save.Attr("href")) : std::string();
                      const std::string label = "[첨부파일] " + EscapeMarkup(name, MarkupAttribute);
                      Out.Paragraph(href.empty() ? label : "<a href=\"" + EscapeMarkup(href, MarkupAttribute) + "\">" + label + "</a>");
                    });
}

void OneMap(CleanWriter& Out, const THtmlNode& Component) {
  bool any = false;
  Component.ForEach([](const THtmlNode& N) { return N.HasClass("se-map-title"); },
                    [&](const THtmlNode& Title) {
                      any = true;
                      const std::string title = CleanLabel(Title.AllText());
                      // The address belongs to the same place entry as the title.
                      THtmlNode place = Title.Parent();
                      std::string address = FirstText(place, {"se-map-address"});
                      if (address.empty() && place.Parent()) address = FirstText(place.Parent(), {"se-map-address"});
                      THtmlNode link = Title;
                      while (link && !link.Is("a")) link = link.Parent();
                      std::string href = link ? Out.SafeHref(link.Attr("href")) : std::string();
                      if (href.empty()) href = Out.Context().PostUrl;
                      std::string html = "<a href=\"" + EscapeMarkup(href, MarkupAttribute) + "\">[지도] " + EscapeMarkup(title, MarkupAttribute) + "</a>";
                      if (!address.empty()) html += " " + EscapeMarkup(address, MarkupAttribute);
                      Out.Paragraph(html);
                    });
  if (!any) Out.Paragraph("<a href=\"" + EscapeMarkup(Out.Context().PostUrl, MarkupAttribute) + "\">[지도]</a>");
}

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
  if (type == "sectionTitle") {
    const std::string title = Out.InlineHtml(Component);
    if (!title.empty()) Out.Block("<h3>" + title + "</h3>");
    return;
  }
  if (type == "code") {
    const THtmlNode source = Component.FindClass("se-code-source");
    Out.Code(source ? source : Component);
    return;
  }
  // Text, table and every kind not known here: their content as it stands, so nothing is lost.
  if (type == "text" || type == "table") return Out.Children(Component, 1);
  CleanWriter inner(Out.Context());
  inner.Children(Component, 1);
  const std::string html = inner.Take();
  if (html.empty()) return;
  if (html.front() == '<' && (html.starts_with("<p") || html.starts_with("<ul") || html.starts_with("<ol") ||
                              html.starts_with("<table") || html.starts_with("<h") || html.starts_with("<blockquote") ||
                              html.starts_with("<pre") || html.starts_with("<hr")))
    Out.Block(html);
  else
    Out.Paragraph(html);
}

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
    const bool own = static_cast<bool>(Component.Find([](const THtmlNode& N) { return N.Is("blockquote"); }));
    if (!own) Out.Block("<blockquote>");
    Out.Children(Component, 1);
    if (!own) Out.Block("</blockquote>");
    return;
  }
  if (Component.HasClass("se_video")) return OneVideo(Out, Component);
  Out.Children(Component, 1);
}

}  // namespace

// Makes one line of plain text. A blank is remembered and written just before the next visible
// byte, so runs shrink to one space and none is left at either end: "  a", line end, "b " gives "a
// b". The result is not escaped; callers that put it into HTML must do that.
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

std::string OriginalPictureUrl(std::string_view Url, const TEditorContext& Context) {
  const std::string url(TrimBlanks(Url));
  const size_t query = url.find('?');
  if (query == std::string::npos || !Context.IsSitePicture || !Context.IsSitePicture(url)) return url;
  std::string kept;
  std::string_view rest = std::string_view(url).substr(query + 1);
  while (!rest.empty()) {
    const size_t amp = rest.find('&');
    const std::string_view param = rest.substr(0, amp);
    if (!param.empty() && !param.starts_with("type=")) {
      kept += kept.empty() ? "?" : "&";
      kept += param;
    }
    if (amp == std::string_view::npos) break;
    rest.remove_prefix(amp + 1);
  }
  return url.substr(0, query) + kept;
}

std::string SmartEditorOneHtml(const THtmlNode& Container, const TEditorContext& Context) {
  CleanWriter out(Context);
  // Components are written one after another into the same writer. Content of the container that
  // lies outside any component is not written.
  Container.ForEach([](const THtmlNode& Node) { return Node.HasClass("se-component"); },
                    [&](const THtmlNode& Component) { OneComponent(out, Component); });
  return out.Take();
}

std::string SmartEditor3Html(const THtmlNode& Viewer, const TEditorContext& Context) {
  CleanWriter out(Context);
  const auto isComponent = [](const THtmlNode& Node) { return Node.HasClass("se_component"); };
  const auto component = [&](const THtmlNode& Component) { Editor3Component(out, Component); };
  // The body's components stand in the description wraps; the title has a wrap of its own.
  bool wraps = false;
  Viewer.ForEach([](const THtmlNode& Node) { return Node.HasClass("se_component_wrap") && Node.HasClass("sect_dsc"); },
                 [&](const THtmlNode& Wrap) {
                   wraps = true;
                   Wrap.ForEach(isComponent, component);
                 });
  if (!wraps) Viewer.ForEach(isComponent, component);
  return out.Take();
}

std::string PlainEditorHtml(const THtmlNode& Body, const TEditorContext& Context) {
  CleanWriter out(Context);
  // The old editor puts its lines in divs, so they must be kept for the lines to stay apart. The
  // walk starts at the body's children, which leaves the body element itself out of the result.
  out.KeepDivs();
  out.Children(Body, 0);
  return out.Take();
}

}  // namespace tavrin
