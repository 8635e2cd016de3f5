// What an output needs to know of a run, filled by the job: the outputs read
// nothing else of it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/HomeFolder.h"

namespace tavrin {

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
