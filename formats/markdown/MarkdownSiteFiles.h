// The files beside the posts of a Markdown folder: the generator's settings,
// Tavrin's own small layouts and style (site/, compiled in), Jekyll's home
// pages, and a short Korean note on how to build and publish the folder.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/OutputSettings.h"

namespace tavrin {

struct TSiteFile {
  std::string_view Path;  // as in site/: "hugo/hugo.toml", "style.css"
  std::string_view Text;
};
// Every file of site/ as compiled in.
std::span<const TSiteFile> EmbeddedSiteFiles();

struct TSiteFileText {
  std::string Path;  // below the export folder
  std::string Text;
};

// Posts on a page of the home page list, in both generators.
constexpr int PostsPerPage = 20;

// The settings file's name: "hugo.toml" or "_config.yml".
std::string_view SiteConfigFileName(TMarkdownFlavour Flavour);
// The files Flavour's folder gets, the site's title and description in its settings.
std::vector<TSiteFileText> SiteFiles(TMarkdownFlavour Flavour, std::string_view SiteTitle, std::string_view SiteDescription);
// Jekyll, which has no pagination without a plugin: "index.html", then
// "page/2/index.html" and on, PostsPerPage posts each, newest first.
std::vector<TSiteFileText> JekyllHomePages(int Posts);
// README.txt
std::string MarkdownReadme(TMarkdownFlavour Flavour);

}  // namespace tavrin
