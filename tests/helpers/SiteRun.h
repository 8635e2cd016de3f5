// A stand-in site and a source pointed at it. The source is made after the
// environment names the site, since its picture masks come from there.
#pragma once

#include <optional>
#include <string>
#include <type_traits>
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
  // Asks the source for list page PageNo and keeps its posts after those of
  // the pages before, as a run does; false when the page gave none.
  bool ReadListPage(int PageNo) {
    auto page = source->ReadListPage(PageNo);
    listed.insert(listed.end(), page.begin(), page.end());
    return !page.empty();
  }

  Site site;
  std::optional<Source> source;
  decltype(std::declval<Source&>().ReadListPage(0)) listed;  // the posts of the pages read so far
};

}  // namespace tavrin::test
