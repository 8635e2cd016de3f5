// The modules SmartEditor 3 and ONE write alike: link cards, video links,
// stickers, the module data ONE keeps beside a module, and the first text of a
// module's part. Each writes its paragraph through the cleaner.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/HtmlDocument.h"
#include "sources/navernow/HtmlCleaner.h"
#include "support/TolerantJson.h"

namespace tavrin {

// The JSON a ONE module carries in its script.__se_module_data; none when
// there is none or it does not parse.
std::optional<TJsonValue> ReadModuleData(const THtmlNode& Component);

// A link card as its page shows it.
struct TLinkCard {
  std::string Href;       // safe link, or empty
  std::string Title;      // plain text
  std::string Summary;    // plain text
  std::string Domain;     // the card's host line ("blog.naver.com"), plain text
  std::string Thumbnail;  // the picture's address as any picture of the post, or empty
};
// One paragraph for a link card: its thumbnail, its title as the link (or
// bold, without an address), its summary and its host line, line under line;
// nothing when there is no text.
void WriteLinkCard(THtmlCleaner& Out, const TLinkCard& Card);
// The picture a card names by its img (the page's own address made an original's).
std::string LinkCardThumbnail(const THtmlCleaner& Out, const THtmlNode& Img);

// A link to the page a video is seen on, named by its title (its address without one).
void WriteVideoLink(THtmlCleaner& Out, const std::string& Url, const std::string& Title);
// The same link, without its paragraph.
std::string VideoLinkHtml(const std::string& Url, const std::string& Title);

// The site's own video a module's data names (data-module-v2 first, then
// data-module); empty when it names none (an outside embed, no key).
struct TModuleVideo {
  std::string VideoId;
  std::string Key;
};
TModuleVideo ReadModuleVideo(const THtmlNode& Component);
// The same of one module data script; with BaseElementId, only data whose baseElId is that.
TModuleVideo ModuleVideoOf(const THtmlNode& Script, std::string_view BaseElementId);

// A video without a player address: a link to the post, named by the video's
// title from the module or its data; a video of the site's own as the
// cleaner's SiteVideo.
// Known: the video when the caller found its data elsewhere.
void WriteVideoOfPost(THtmlCleaner& Out, const THtmlNode& Component, const TModuleVideo& Known = {});

// A sticker's pictures at the size they have: a sticker is small by nature.
void WriteSticker(THtmlCleaner& Out, const THtmlNode& Component);

// The cleaned text of the first part of Component with one of Classes that has any.
std::string FirstText(const THtmlNode& Component, std::initializer_list<std::string_view> Classes);

}  // namespace tavrin
