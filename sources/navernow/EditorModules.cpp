/*
 * Turns the editors' link cards, stickers and videos into small HTML strings and hands each to a
 * THtmlCleaner, whose output buffer is the only state changed. Paragraph writes its argument as it
 * stands, so text and addresses are escaped here first. A video's id and key are read from the
 * JSON in the module's script, then go with a ready link to SiteVideo, which chooses between the
 * two.
 */
#include "sources/navernow/EditorModules.h"

#include "sources/navernow/EditorMediaUrl.h"
#include "support/EscapeMarkup.h"

namespace tavrin {

std::optional<TJsonValue> ReadModuleData(const THtmlNode& Component) {
  const THtmlNode script = Component.Find([](const THtmlNode& Node) {
    return Node.Is("script") && Node.HasClass("__se_module_data");
  });
  if (!script) return std::nullopt;
  // Newer pages add a second form of the data, and some carry only that one.
  const std::string_view data = script.HasAttr("data-module") ? script.Attr("data-module") : script.Attr("data-module-v2");
  // Presence alone decides here, and data-module wins, the reverse of the order in ModuleVideoOf;
  // a failed parse is not retried with the other form.
  return ReadTolerantJson(data);
}

void WriteLinkCard(THtmlCleaner& Out, const TLinkCard& Card) {
  const std::string label = EscapeMarkup(Card.Title.empty() ? Card.Href : Card.Title, MarkupAttribute);
  // The label is already the address when the title is missing, so a card stops here only without
  // title, address and summary; a thumbnail or host line alone does not save it.
  if (label.empty() && Card.Summary.empty()) return;
  std::string html;
  if (!Card.Thumbnail.empty()) html = "<img src=\"" + EscapeMarkup(Card.Thumbnail, MarkupAttribute) + "\"><br>";
  html += Card.Href.empty() ? "<b>" + label + "</b>"
                            : "<a href=\"" + EscapeMarkup(Card.Href, MarkupAttribute) + "\"><b>" + label + "</b></a>";
  if (!Card.Summary.empty()) html += "<br>" + EscapeMarkup(Card.Summary, MarkupAttribute);
  if (!Card.Domain.empty()) html += "<br>" + EscapeMarkup(Card.Domain, MarkupAttribute);
  Out.Paragraph(html);
}

std::string LinkCardThumbnail(const THtmlCleaner& Out, const THtmlNode& Img) {
  if (!Img) return {};
  const std::string_view src = Img.Attr("data-lazy-src").empty() ? Img.Attr("src") : Img.Attr("data-lazy-src");
  return OriginalPictureUrl(Out.AbsoluteUrl(src), Out.Context());
}

std::string VideoLinkHtml(const std::string& Url, const std::string& Title) {
  return "<a href=\"" + EscapeMarkup(Url, MarkupAttribute) + "\">[동영상] " +
         EscapeMarkup(Title.empty() ? Url : Title, MarkupAttribute) + "</a>";
}

void WriteVideoLink(THtmlCleaner& Out, const std::string& Url, const std::string& Title) {
  Out.Paragraph(VideoLinkHtml(Url, Title));
}

TModuleVideo ModuleVideoOf(const THtmlNode& Script, std::string_view BaseElementId) {
  // The two forms may name the same video with different keys: the newer one's is the one in use.
  for (std::string_view attribute : {"data-module-v2", "data-module"}) {
    if (!Script.HasAttr(attribute)) continue;
    const auto data = ReadTolerantJson(Script.Attr(attribute));
    if (!data) continue;
    const TJsonValue& inner = (*data)["data"];
    // An empty BaseElementId switches this check off, which is how ReadModuleVideo accepts
    // whatever element the data names.
    if (!BaseElementId.empty() && inner["baseElId"].AsText() != BaseElementId) continue;
    TModuleVideo video{inner["vid"].AsText(), inner["inkey"].AsText()};
    const std::string type = inner["videoType"].AsText();
    // Id and key must come from the same form: if data-module-v2 has a vid but no inkey, the loop
    // goes on to data-module. A missing videoType counts as "player".
    if ((type.empty() || type == "player") && !video.VideoId.empty() && !video.Key.empty()) return video;
  }
  return {};
}

TModuleVideo ReadModuleVideo(const THtmlNode& Component) {
  const THtmlNode script = Component.Find([](const THtmlNode& Node) {
    return Node.Is("script") && Node.HasClass("__se_module_data");
  });
  return script ? ModuleVideoOf(script, {}) : TModuleVideo{};
}

void WriteSticker(THtmlCleaner& Out, const THtmlNode& Component) {
  std::string pictures;
  Component.ForEach([](const THtmlNode& Node) { return Node.Is("img"); },
                    [&](const THtmlNode& Node) {
                      const std::string url = Out.AbsoluteUrl(Node.Attr("src"));
                      // Addresses AbsoluteUrl refuses, such as data: ones, are skipped; if none is
                      // left, Paragraph gets an empty string and writes nothing.
                      if (!url.empty()) pictures += "<img src=\"" + EscapeMarkup(url, MarkupAttribute) + "\">";
                    });
  Out.Paragraph(pictures);
}

std::string FirstText(const THtmlNode& Component, std::initializer_list<std::string_view> Classes) {
  // The order of Classes is the order of preference; a part holding only blanks or zero-width
  // spaces cleans to nothing and gives way to the next class.
  for (auto cls : Classes)
    if (const THtmlNode node = Component.FindClass(cls)) {
      std::string text = CleanLabel(node.AllText());
      if (!text.empty()) return text;
    }
  return {};
}

void WriteVideoOfPost(THtmlCleaner& Out, const THtmlNode& Component, const TModuleVideo& Known) {
  std::string title = FirstText(Component, {"se-video-title", "se-media-title", "se-module-video-title"});
  if (const auto data = ReadModuleData(Component)) {
    const TJsonValue& inner = (*data)["data"];
    if (title.empty()) title = CleanLabel(inner["mediaMeta"]["title"].AsText());
    if (title.empty()) title = CleanLabel(inner["title"].AsText());
  }
  const std::string link = Out.Context().PostUrl;
  const std::string html = "<a href=\"" + EscapeMarkup(link, MarkupAttribute) + "\">[동영상] " +
                           EscapeMarkup(title.empty() ? "동영상" : title, MarkupAttribute) + "</a>";
  // An empty result is fine: SiteVideo rejects an empty id or key and writes the link instead.
  const TModuleVideo video = Known.VideoId.empty() ? ReadModuleVideo(Component) : Known;
  Out.SiteVideo(video.VideoId, video.Key, title, html);
}

}  // namespace tavrin
