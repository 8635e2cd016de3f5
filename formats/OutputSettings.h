// What an output needs to know of a run, filled by the job: the outputs read
// nothing else of it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/HomeFolder.h"

namespace tavrin {

// The largest WordPress export file a run writes before it goes on in a next
// one: 1.9 MB, under the 2 MB upload limit (PHP's upload_max_filesize) that
// Debian's PHP and most hosting plans set for WordPress's import page.
constexpr int64_t DefaultWxrPartSize = int64_t{1992294};
// The most pictures one part holds: the importer downloads each and makes
// its picture sizes (about 0.18 s a picture), then replaces each address in
// every post it holds, so a part's import time grows with its pictures far
// more than with its bytes. 250 keep a part near a minute, what web servers
// and proxies commonly wait for one request.
constexpr int32_t DefaultWxrPartPictures = 250;

// The static site generator a Markdown folder is laid out for.
enum class TMarkdownFlavour { Hugo, Jekyll };
// Where a Markdown post's address comes from: its title, or the site's post id.
enum class TSlugRule { Title, PostId };

struct TOutputSettings {
  uint8_t SiteId = 0;
  std::string BlogId;  // as the user typed it
  std::string BlogTitle;
  std::string BlogDescription;
  bool AddToTargetBlog = false;  // added to the target blog rather than replacing it
  // WordPress: the base of the attachment URLs ("http://host:port", the
  // pictures then under /media/), or MediaUrlOriginal for the sites' own.
  std::string MediaUrl;
  // WordPress: the most bytes of one export file; 0 writes one file whatever its size.
  int64_t WxrPartSize = DefaultWxrPartSize;
  // WordPress, in parts: the most pictures of one part; 0 for no such bound.
  int32_t WxrPartPictures = DefaultWxrPartPictures;
  TMarkdownFlavour Markdown = TMarkdownFlavour::Hugo;
  TSlugRule Slug = TSlugRule::Title;
  // Where the output goes: a file (or an existing folder to hold it under its
  // usual name); empty = the usual place in the home's blog folder.
  std::string OutputPath;
  THomeFolder Home = THomeFolder::Current();
  // Tattertools: the largest video the file embeds (its Base64 text is a third
  // larger and Textcube's restore reads the whole file); a larger one stays a link.
  int64_t MaxEmbeddedVideoBytes = int64_t{200} << 20;
};

}  // namespace tavrin
