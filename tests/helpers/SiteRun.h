// A stand-in site and a source pointed at it. The source is made after the
// environment names the site, since its picture masks come from there.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "testsites/BlogDescription.h"

namespace tavrin::test {

template <class Site, class Source>
struct SiteRun {
  // Blog: the site's description (a BlogDescription, or the stand-in's own kind).
  template <class Description = testsites::BlogDescription>
  explicit SiteRun(Description Blog) : site(std::move(Blog)) {
    site.SetEnvironment();
    source.emplace();
    source->BlogId = site.Blog().BlogId;
  }
  std::vector<std::string> Targets() const { return site.Log().Targets(Site::SiteHostName); }

  Site site;
  std::optional<Source> source;
};

}  // namespace tavrin::test
