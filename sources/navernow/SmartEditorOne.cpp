/*
 * Turns the component blocks of a SmartEditor ONE post into plain HTML, and separately draws the
 * cover picture out of a title block. SmartEditorOneHtml makes one THtmlCleaner, hands every
 * se-component node it finds to OneComponent, and returns what the cleaner has gathered.
 * OneComponent picks a writer by the block's class, and the writers add paragraphs and blocks to
 * that shared cleaner, so the order of their calls is the order of the output. Addresses and
 * titles are mostly sought in several places in turn, from the block's JSON data to its markup and
 * at last the post's own address. Blocks without a writer of their own still have their content
 * carried over.
 */
#include "sources/navernow/SmartEditorOne.h"

#include <array>

#include "sources/navernow/EditorModules.h"
#include "sources/navernow/HtmlCleaner.h"
#include "sources/navernow/EditorMediaUrl.h"
#include "support/AsciiText.h"
#include "support/EscapeMarkup.h"
#include "support/TolerantJson.h"

namespace tavrin {

namespace {

// Tests the classes in table order and returns the first that fits, without its "se-" prefix:
// "se-oglink" gives "oglink". An empty result means no known kind; OneComponent then sends the
// block to its generic ending, as it does for listed kinds without a branch, such as "schedule".
std::string ComponentType(const THtmlNode& Component) {
  static constexpr std::array<std::string_view, 20> types{
      "documentTitle", "text",     "image",      "imageStrip", "imageGroup", "sticker",  "video",
      "oglink",        "oembed",   "code",       "quotation",  "horizontalLine", "sectionTitle", "table",
      "file",          "placesMap", "material",  "formula",    "schedule",   "map"};
  for (auto type : types)
    if (Component.HasClass("se-" + std::string(type))) return std::string(type);
  return {};
}

// The editor centres pictures unless its section says left or right.
std::string_view PictureAlignment(const THtmlNode& Component) {
  const THtmlNode section = Component.FindClass("se-section");
  const std::string_view way = section ? AlignmentOf(section) : std::string_view();
  // A missing section and any other alignment, an empty one included, end up as "center".
  return way == "left" || way == "right" ? way : "center";
}

// Gathers all pictures of the block into one string first, so a strip or group becomes a single
// paragraph under one alignment. The captions follow in paragraphs of their own, after the last
// picture.
void OneImages(THtmlCleaner& Out, const THtmlNode& Component) {
  // Each picture: the link's data names the original; the img only a placeholder.
  std::string pictures;
  Component.ForEach(
      [](const THtmlNode& Node) {
        return (Node.Is("a") && Node.HasClass("se-module-image-link")) ||
               (Node.Is("img") && Node.HasClass("se-image-resource"));
      },
      [&](const THtmlNode& Node) {
        std::string url;
        std::string link;
        if (Node.Is("a")) {
          // Data that cannot be parsed leaves url empty, which leads on to the img inside the
          // link.
          if (const auto data = ReadTolerantJson(Node.Attr("data-linkdata"))) {
            url = (*data)["src"].AsText();
            // The target counts only when the data marks the link as in use; otherwise the picture
            // is written without an anchor.
            if ((*data)["linkUse"].IsTrue()) link = Out.SafeHref((*data)["link"].AsText());
          }
          if (url.empty()) {
            const THtmlNode img = Node.Find([](const THtmlNode& N) { return N.Is("img"); });
            // The lazy-loading attribute goes first because src may hold just the placeholder
            // while the picture is not loaded.
            if (img) url = img.Attr("data-lazy-src").empty() ? img.Attr("src") : img.Attr("data-lazy-src");
          }
        } else {
          url = Node.Attr("data-lazy-src").empty() ? Node.Attr("src") : Node.Attr("data-lazy-src");
        }
        // The address is made absolute first, since OriginalPictureUrl has to recognise the site's
        // picture hosts before it drops a size parameter such as "?type=w80_blur".
        url = OriginalPictureUrl(Out.AbsoluteUrl(url), Out.Context());
        // Leaves only this picture out; the walk goes on with the next one.
        if (url.empty()) return;
        const std::string img = "<img src=\"" + EscapeMarkup(url, MarkupAttribute) + "\">";
        pictures += link.empty() ? img : "<a href=\"" + EscapeMarkup(link, MarkupAttribute) + "\">" + img + "</a>";
      });
  Out.Paragraph(pictures, PictureAlignment(Component));
  Component.ForEach([](const THtmlNode& Node) { return Node.HasClass("se-caption") || Node.HasClass("se-image-caption"); },
                    [&](const THtmlNode& Node) {
                      const std::string caption = Out.InlineHtml(Node);
                      // A caption follows the alignment of its own box, not that of the pictures.
                      Out.Paragraph(caption, BoxAlignment(Node));
                    });
}

// Writes an embedded video as a text link, not as a player. The address comes from the module
// data, then from the iframe, then from the post itself, so the anchor always has one of these to
// fall back on.
void OneEmbed(THtmlCleaner& Out, const THtmlNode& Component) {
  std::string url, title;
  if (const auto data = ReadModuleData(Component)) {
    const TJsonValue& inner = (*data)["data"];
    // The first name that yields a usable address wins; once url is filled, the later ones are not
    // read.
    for (auto name : {"inputUrl", "originalUrl", "url"}) {
      if (url.empty()) url = Out.SafeHref(inner[name].AsText());
    }
    title = CleanLabel(inner["title"].AsText());
  }
  if (url.empty())
    if (const THtmlNode frame = Component.Find([](const THtmlNode& N) { return N.Is("iframe"); }))
      url = VideoPageUrl(Out.SafeHref(frame.Attr("src")));
  if (url.empty()) url = Out.Context().PostUrl;
  if (title.empty()) title = FirstText(Component, {"se-oembed-title"});
  // Without a title the address itself serves as the visible text.
  Out.Paragraph("<a href=\"" + EscapeMarkup(url, MarkupAttribute) + "\">[동영상] " + EscapeMarkup(title.empty() ? url : title, MarkupAttribute) + "</a>");
}

void OneLinkCard(THtmlCleaner& Out, const THtmlNode& Component) {
  const THtmlNode info = Component.Find([](const THtmlNode& N) { return N.Is("a") && N.HasClass("se-oglink-info"); });
  std::string href = info ? Out.SafeHref(info.Attr("href")) : std::string();
  // When the info link is missing or its address is not usable, the first anchor with an href in
  // the card stands in.
  if (href.empty())
    if (const THtmlNode any = Component.Find([](const THtmlNode& N) { return N.Is("a") && N.HasAttr("href"); }))
      href = Out.SafeHref(any.Attr("href"));
  TLinkCard card{href, FirstText(Component, {"se-oglink-title"}), FirstText(Component, {"se-oglink-summary"}),
                 FirstText(Component, {"se-oglink-url"}), {}};
  // The class may sit on the img itself or on an element around it; both lead to the same img.
  if (const THtmlNode thumbnail = Component.FindClass("se-oglink-thumbnail"))
    card.Thumbnail = LinkCardThumbnail(Out, thumbnail.Is("img") ? thumbnail : thumbnail.Find([](const THtmlNode& N) { return N.Is("img"); }));
  // A card laid out as text shows no picture, yet its data names the one the link's page gave.
  if (card.Thumbnail.empty())
    if (const auto data = ReadModuleData(Component)) {
      const std::string thumbnail = Out.AbsoluteUrl((*data)["data"]["thumbnail"].AsText());
      if (!thumbnail.empty()) card.Thumbnail = OriginalPictureUrl(thumbnail, Out.Context());
    }
  WriteLinkCard(Out, card);
}

// The editor writes inline math between dollar signs; the LaTeX is what lies between.
std::string FormulaLine(std::string_view Text) {
  // Strips one pair of dollar signs per round and trims again: "$$x^2$$" becomes "$x^2$", then
  // "x^2". The length test keeps a lone "$" as it is, since its first and last character are the
  // same one; "$$" ends up empty.
  std::string latex = CleanLabel(Text);
  while (latex.size() >= 2 && latex.front() == '$' && latex.back() == '$') latex = CleanLabel(latex.substr(1, latex.size() - 2));
  return latex;
}

// A formula's module is empty: the module data holds its LaTeX and a ready picture of it.
void OneFormula(THtmlCleaner& Out, const THtmlNode& Component) {
  // Prefers the ready picture with the LaTeX as its alt text, then the LaTeX alone as code, and
  // only when both are missing the block's visible content.
  std::string latex, picture;
  if (const auto data = ReadModuleData(Component)) {
    const TJsonValue& inner = (*data)["data"];
    picture = Out.SafeHref(inner["thumbnail"]["src"].AsText());
    // Only an http or https address is taken for a picture; with anything else the formula falls
    // back to its LaTeX.
    if (!StartsWithNoCase(picture, "http")) picture.clear();
    // Each line of a formula is a LaTeX text of its own; they are one formula, line under line.
    const THtmlDocument html(inner["html"].AsText());
    html.Root().ForEach([](const THtmlNode& Node) { return Node.HasClass("mq-selectable"); },
                        [&](const THtmlNode& Line) {
                          const std::string text = FormulaLine(Line.AllText());
                          if (text.empty()) return;
                          if (!latex.empty()) latex += " \\\\ ";
                          latex += text;
                        });
    // The plain latex field is read only when the html gave no line at all.
    if (latex.empty()) latex = FormulaLine(inner["latex"].AsText());
  }
  if (!picture.empty()) {
    std::string html = "<p>";
    html += "<img src=\"" + EscapeMarkup(OriginalPictureUrl(picture, Out.Context()), MarkupAttribute) + "\"";
    if (!latex.empty()) html += " alt=\"" + EscapeMarkup(latex, MarkupAttribute) + "\"";
    Out.Block(html + "></p>");
    return;
  }
  if (!latex.empty()) return Out.Paragraph("<code>" + EscapeMarkup(latex, MarkupAttribute) + "</code>");
  // Whatever the module shows is kept; the reader is told the formula itself was not.
  THtmlCleaner inner(Out.Context());
  // A cleaner of its own holds the content apart, so that it can go into one paragraph of the
  // outer one.
  inner.Children(Component, 1);
  Out.Paragraph(inner.Take());
  // The callback is optional, and calling an empty std::function would throw.
  if (Out.Context().OnUnreadable) Out.Context().OnUnreadable("수식을 읽지 못했습니다");
}

void OneQuotation(THtmlCleaner& Out, const THtmlNode& Component, int Depth) {
  Out.Block("<blockquote>");
  const THtmlNode quote = Component.FindClass("se-quote");
  // A quotation without the inner quote element is read from the whole block, so its text is not
  // lost.
  Out.Children(quote ? quote : Component, Depth);
  if (const THtmlNode cite = Component.FindClass("se-cite")) {
    const std::string text = CleanLabel(cite.AllText());
    if (!text.empty()) Out.Paragraph("&mdash; " + EscapeMarkup(text, MarkupAttribute));
  }
  // Closes the tag opened at the top; a return added in between would leave the blockquote open
  // around the rest of the post.
  Out.Block("</blockquote>");
}

void OneFile(THtmlCleaner& Out, const THtmlNode& Component) {
  Component.ForEach([](const THtmlNode& N) { return N.HasClass("se-file-name-container") || N.HasClass("se-module-file"); },
                    [&](const THtmlNode& Node) {
                      // Name and extension are joined with nothing between them, so a dot appears
                      // only if the page's own text has it.
                      const std::string name = FirstText(Node, {"se-file-name"}) + FirstText(Node, {"se-file-extension"});
                      const THtmlNode save = Node.Find([](const THtmlNode& N) { return N.Is("a") && N.HasAttr("href"); });
                      const std::string href = save ? Out.SafeHref(save.Attr("href")) : std::string();
                      // The name is escaped here once; the line below puts the label in as
                      // finished markup and must not escape it again.
                      const std::string label = "[첨부파일] " + EscapeMarkup(name, MarkupAttribute);
                      Out.Paragraph(href.empty() ? label : "<a href=\"" + EscapeMarkup(href, MarkupAttribute) + "\">" + label + "</a>");
                    });
}

// Writes one paragraph per place title, with the link's address taken from its href, then built by
// PlaceUrl from the link's data, then from title and address alone, and finally the post's own
// address.
void OneMap(THtmlCleaner& Out, const THtmlNode& Component) {
  bool any = false;
  Component.ForEach([](const THtmlNode& N) { return N.HasClass("se-map-title"); },
                    [&](const THtmlNode& Title) {
                      any = true;
                      const std::string title = CleanLabel(Title.AllText());
                      // The address belongs to the same place entry as the title.
                      THtmlNode place = Title.Parent();
                      std::string address = FirstText(place, {"se-map-address"});
                      // The address is looked for beside the title and then one level higher, no
                      // further, so that another place's address is less easily picked up.
                      if (address.empty() && place.Parent()) address = FirstText(place.Parent(), {"se-map-address"});
                      THtmlNode link = Title;
                      while (link && !link.Is("a")) link = link.Parent();
                      std::string href = link ? Out.SafeHref(link.Attr("href")) : std::string();
                      // The link's data is needed only when its href is of no use. Name and
                      // address from the data go before the texts shown on the page, which fill in
                      // whatever is blank.
                      if (href.empty() && link) {
                        const auto data = ReadTolerantJson(link.Attr("data-linkdata"));
                        const std::string name = data ? CleanLabel((*data)["name"].AsText()) : std::string();
                        const std::string at = data ? CleanLabel((*data)["address"].AsText()) : std::string();
                        href = PlaceUrl(data ? (*data)["placeId"].AsText() : std::string(), name.empty() ? title : name,
                                        at.empty() ? address : at);
                      }
                      if (href.empty()) href = PlaceUrl({}, title, address);
                      if (href.empty()) href = Out.Context().PostUrl;
                      std::string html = "<a href=\"" + EscapeMarkup(href, MarkupAttribute) + "\">[지도] " + EscapeMarkup(title, MarkupAttribute) + "</a>";
                      if (!address.empty()) html += " " + EscapeMarkup(address, MarkupAttribute);
                      Out.Paragraph(html);
                    });
  // A map without any titled place still leaves a trace: a link to the post, where the map can be
  // seen.
  if (!any) Out.Paragraph("<a href=\"" + EscapeMarkup(Out.Context().PostUrl, MarkupAttribute) + "\">[지도]</a>");
}

// Chooses the writer for one block. The document title writes nothing here; its cover picture is
// available through SmartEditorOneCover.
void OneComponent(THtmlCleaner& Out, const THtmlNode& Component) {
  const std::string type = ComponentType(Component);
  if (type == "documentTitle") return;
  if (type == "image" || type == "imageStrip" || type == "imageGroup") return OneImages(Out, Component);
  if (type == "sticker") return WriteSticker(Out, Component);
  if (type == "video") return WriteVideoOfPost(Out, Component);
  if (type == "oembed") return OneEmbed(Out, Component);
  if (type == "oglink") return OneLinkCard(Out, Component);
  if (type == "horizontalLine") return Out.Block("<hr>");
  if (type == "quotation") return OneQuotation(Out, Component, 1);
  if (type == "file") return OneFile(Out, Component);
  if (type == "placesMap" || type == "map") return OneMap(Out, Component);
  if (type == "formula") return OneFormula(Out, Component);
  if (type == "sectionTitle") {
    const std::string title = Out.InlineHtml(Component);
    // The text's own alignment stands on its paragraph; the section's is the block's.
    const THtmlNode paragraph = Component.Find([](const THtmlNode& N) { return N.Is("p"); });
    std::string_view way = paragraph ? AlignmentOf(paragraph) : std::string_view();
    if (way.empty()) way = BoxAlignment(Component);
    if (!title.empty()) Out.Block("<h3" + AlignmentAttribute(way) + ">" + title + "</h3>");
    return;
  }
  if (type == "code") {
    // The code itself is the view inside the source box, without the box's own indentation.
    THtmlNode source = Component.FindClass("__se_code_view");
    if (!source) source = Component.FindClass("se-code-source");
    // Without either inner element the whole block is taken as the code.
    Out.Code(source ? source : Component);
    return;
  }
  // Text, table and every kind not known here: their content as it stands, so nothing is lost.
  if (type == "text" || type == "table") return Out.Children(Component, 1);
  THtmlCleaner inner(Out.Context());
  inner.Children(Component, 1);
  const std::string html = inner.Take();
  if (html.empty()) return;
  // The first tag decides: content that opens with a block element goes out unchanged, while "some
  // <b>text</b>" is wrapped in a paragraph. The emptiness test above must stay first, because
  // front() needs at least one character.
  if (html.front() == '<' && (html.starts_with("<p") || html.starts_with("<ul") || html.starts_with("<ol") ||
                              html.starts_with("<table") || html.starts_with("<h") || html.starts_with("<blockquote") ||
                              html.starts_with("<pre") || html.starts_with("<hr")))
    Out.Block(html);
  else
    Out.Paragraph(html);
}

}  // namespace

// Returns the cover picture as one paragraph, or an empty string when the title has no cover or no
// address can be found for it.
std::string SmartEditorOneCover(const THtmlNode& Title, const TEditorContext& Context) {
  const THtmlNode cover = Title.FindClass("se-title-cover");
  if (!cover) return {};
  THtmlCleaner out(Context);
  std::string url;
  if (const THtmlNode img = cover.FindClass("se-title-cover-exception-image", "img")) url = img.Attr("src");
  // Without its img the cover is only the box's background.
  if (url.empty()) {
    const std::string style(cover.Attr("style"));
    const size_t start = style.find("url(");
    // Without "url(" the end is npos as well, so the single test below covers both a missing start
    // and a missing bracket.
    const size_t end = start == std::string::npos ? start : style.find(')', start);
    if (end != std::string::npos) {
      // Skips the four characters of "url(": for "url('x.jpg')" start is 0 and end is 11, which
      // gives the seven characters "'x.jpg'", and the matching quotes are then cut to leave
      // "x.jpg".
      url = style.substr(start + 4, end - start - 4);
      // The length test keeps a lone quote mark from counting as a pair.
      if (url.size() >= 2 && (url.front() == '\'' || url.front() == '"') && url.back() == url.front())
        url = url.substr(1, url.size() - 2);
    }
  }
  url = OriginalPictureUrl(out.AbsoluteUrl(url), Context);
  if (url.empty()) return {};
  out.Paragraph("<img src=\"" + EscapeMarkup(url, MarkupAttribute) + "\">");
  return out.Take();
}

std::string SmartEditorOneHtml(const THtmlNode& Container, const TEditorContext& Context) {
  THtmlCleaner out(Context);
  Container.ForEach([](const THtmlNode& Node) { return Node.HasClass("se-component"); },
                    [&](const THtmlNode& Component) { OneComponent(out, Component); });
  return out.Take();
}

}  // namespace tavrin
