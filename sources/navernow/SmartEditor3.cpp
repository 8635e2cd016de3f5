/*
 * Turns the component tree of a SmartEditor 3 post into plain HTML. SmartEditor3Html makes one
 * THtmlCleaner, writes the cover picture first and then hands the components to Editor3Component,
 * which picks a writer by class name. The writers append to that same cleaner, so the order of
 * calls is the order of the output. What no branch claims goes through the cleaner's general walk,
 * and Take comes last to hand over the text.
 */
#include "sources/navernow/SmartEditor3.h"

#include "sources/navernow/EditorModules.h"
#include "sources/navernow/HtmlCleaner.h"
#include "sources/navernow/EditorMediaUrl.h"
#include "support/EscapeMarkup.h"
#include "support/TolerantJson.h"

namespace tavrin {

namespace {

// A picture: the link data names the original; the img holds a blurred placeholder.
void Editor3Image(THtmlCleaner& Out, const THtmlNode& Component) {
  // Collected first, so that the pictures share one paragraph and an empty string shows that none
  // had a usable address.
  std::string pictures;
  Component.ForEach([](const THtmlNode& N) { return N.Is("img") && N.HasClass("se_mediaImage"); },
                    [&](const THtmlNode& Img) {
                      std::string url;
                      // The link stands just around the picture.
                      THtmlNode up = Img.Parent();
                      // Looks at three ancestors at most and stops as soon as one gives an
                      // address.
                      for (int level = 0; level < 3 && up && url.empty(); ++level, up = up.Parent())
                        if (up.Is("a") && up.HasAttr("data-linkdata"))
                          if (const auto data = ReadTolerantJson(up.Attr("data-linkdata"))) url = (*data)["src"].AsText();
                      if (url.empty()) url = Img.Attr("data-lazy-src").empty() ? Img.Attr("src") : Img.Attr("data-lazy-src");
                      url = OriginalPictureUrl(Out.AbsoluteUrl(url), Out.Context());
                      if (!url.empty()) pictures += "<img src=\"" + EscapeMarkup(url, MarkupAttribute) + "\">";
                    });
  // With no usable picture the general walk takes over, so the component's other content is still
  // written.
  if (pictures.empty()) return Out.Children(Component, 1);
  // The editor centres pictures (its "justify" fills the column) unless it says left or right.
  const THtmlNode section = Component.FindClass("se_sectionArea");
  // Without a section area the view is empty, which ends as "center" just as "justify" does.
  const std::string_view way = section ? AlignmentOf(section) : std::string_view();
  Out.Paragraph(pictures, way == "left" || way == "right" ? way : "center");
  if (const THtmlNode caption = Component.FindClass("se_mediaCaption")) Out.Paragraph(Out.InlineHtml(caption));
}

// The site's own video of the component: its module data stands beside it,
// naming the component's media area by its id.
TModuleVideo Editor3SiteVideo(const THtmlNode& Component) {
  // Data inside the component wins; the search around it runs only when that gives no video id.
  if (TModuleVideo video = ReadModuleVideo(Component); !video.VideoId.empty()) return video;
  const THtmlNode area = Component.FindClass("se_mediaArea");
  const std::string id(area ? area.Attr("id") : std::string_view());
  const THtmlNode parent = Component.Parent();
  // Without an id nothing ties a script beside the component to this video.
  if (id.empty() || !parent) return {};
  TModuleVideo found;
  // Answers true only once a script yields a video id, so scripts that give none are passed over.
  parent.Find([&](const THtmlNode& Node) {
    if (!Node.Is("script") || !Node.HasClass("__se_module_data")) return false;
    found = ModuleVideoOf(Node, id);
    return !found.VideoId.empty();
  });
  return found;
}

// A video plays in a frame; its caption is its title.
void Editor3Video(THtmlCleaner& Out, const THtmlNode& Component) {
  const TModuleVideo video = Editor3SiteVideo(Component);
  const THtmlNode frame = Component.Find([](const THtmlNode& N) { return N.Is("iframe") && N.HasAttr("src"); });
  const std::string url = frame ? VideoPageUrl(Out.SafeHref(frame.Attr("src"))) : std::string();
  // Past this line url is not empty, so frame is a real element and its title can be read.
  if (url.empty()) return WriteVideoOfPost(Out, Component, video);
  std::string title = FirstText(Component, {"se_mediaCaption"});
  if (title.empty()) title = CleanLabel(frame.Attr("title"));
  Out.SiteVideo(video.VideoId, video.Key, title, VideoLinkHtml(url, title));
}

// Parts may be missing: without a box link href stays empty, and without a thumbnail a none node
// is passed on.
void Editor3LinkCard(THtmlCleaner& Out, const THtmlNode& Component) {
  const THtmlNode box = Component.Find([](const THtmlNode& N) { return N.Is("a") && N.HasClass("se_og_box"); });
  const std::string href = box ? Out.SafeHref(box.Attr("href")) : std::string();
  const THtmlNode thumbnail = Component.FindClass("se_og_thumb");
  WriteLinkCard(Out, {href, FirstText(Component, {"se_og_tit"}), FirstText(Component, {"se_og_desc"}),
                      FirstText(Component, {"se_og_cp"}),
                      LinkCardThumbnail(Out, thumbnail ? thumbnail.Find([](const THtmlNode& N) { return N.Is("img"); }) : THtmlNode())});
}

// The first matching class wins, so a component that carries several takes the earlier branch.
void Editor3Component(THtmlCleaner& Out, const THtmlNode& Component) {
  // The title component repeats the post's title; the rest is the body.
  if (Component.HasClass("se_documentTitle") || Component.HasClass("se_title")) return;
  if (Component.HasClass("se_horizontalLine")) return Out.Block("<hr>");
  if (Component.HasClass("se_sticker")) return WriteSticker(Out, Component);
  if (Component.HasClass("se_code")) return Out.Code(Component);
  if (Component.HasClass("se_sectionTitle")) {
    // Built before the heading's tags, so that an empty title leaves no empty h3 behind.
    const std::string title = Out.InlineHtml(Component);
    if (!title.empty()) Out.Block("<h3" + AlignmentAttribute(BoxAlignment(Component)) + ">" + title + "</h3>");
    return;
  }
  if (Component.HasClass("se_quotation")) {
    // A blockquote is added only when the component brings none, so the quotation is not nested
    // twice. Both ends hang on this one flag.
    const bool own = static_cast<bool>(Component.Find([](const THtmlNode& N) { return N.Is("blockquote"); }));
    if (!own) Out.Block("<blockquote>");
    Out.Children(Component, 1);
    if (!own) Out.Block("</blockquote>");
    return;
  }
  if (Component.HasClass("se_video")) return Editor3Video(Out, Component);
  if (Component.HasClass("se_image")) return Editor3Image(Out, Component);
  if (Component.HasClass("se_oglink")) return Editor3LinkCard(Out, Component);
  Out.Children(Component, 1);
}

}  // namespace

std::string SmartEditor3Html(const THtmlNode& Viewer, const TEditorContext& Context) {
  THtmlCleaner out(Context);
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
                   // Set even for a wrap without components, so the fallback below is for viewers
                   // that have no such wrap.
                   wraps = true;
                   Wrap.ForEach(isComponent, component);
                 });
  // This walk also meets the title component, which Editor3Component skips.
  if (!wraps) Viewer.ForEach(isComponent, component);
  return out.Take();
}

}  // namespace tavrin
