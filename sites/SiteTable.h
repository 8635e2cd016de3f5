// Every blog site Tavrin reads, in one table: what the command line calls it,
// what the window shows (which also names its backup files), the hint, its
// blog hosts and the source that reads it. Front ends list it in its order.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "sources/BlogSource.h"

namespace tavrin {

constexpr uint8_t SiteNaver = 0;
constexpr uint8_t SiteDaum = 1;
constexpr uint8_t SiteNaverNow = 2;  // the blog site as it is today

struct TSiteEntry {
  uint8_t SiteId;
  std::string_view Name;     // --site
  std::string_view Caption;  // the window's list; names the site's backup files
  // The address the blog ids stand under, read when the hint is made (tests move it).
  std::string (*BlogBase)();
  std::string_view HintEnd;  // what the hint says after the form of the address
  std::array<std::string_view, 2> Hosts;  // desktop and mobile; the first is shown in messages
  std::unique_ptr<TBlogSource> (*CreateSource)();
};

// Naver, Daum and today's Naver, in that order.
std::span<const TSiteEntry> Sites();
// Null for an unknown id or name.
const TSiteEntry* FindSite(uint8_t SiteId);
const TSiteEntry* FindSiteByName(std::string_view Name);

// The site's caption; empty for an unknown id.
std::string GetSiteName(uint8_t SiteId);
// What the window's hint says about the site's blog ids.
std::string SiteHint(const TSiteEntry& Site);
// Null for an unknown site id.
std::unique_ptr<TBlogSource> CreateBlogSource(uint8_t SiteId);

}  // namespace tavrin
