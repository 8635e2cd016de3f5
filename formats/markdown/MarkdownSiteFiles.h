// The files beside the posts of a Markdown folder: a generator settings example
// and a short Korean note on how to use the folder.
#pragma once

#include <string>
#include <string_view>

#include "formats/OutputSettings.h"

namespace tavrin {

// "hugo.toml.example" or "_config.yml.example".
std::string_view SiteConfigFileName(TMarkdownFlavour Flavour);
std::string SiteConfigExample(TMarkdownFlavour Flavour, std::string_view BlogTitle, std::string_view BlogDescription);
// README.txt
std::string MarkdownReadme(TMarkdownFlavour Flavour);

}  // namespace tavrin
