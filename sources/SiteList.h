// The supported blog sites, built once by the front end before any job runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

struct TSiteEntry {
  uint8_t SiteId = 0;
  std::string SiteName;
  std::string SiteHint;
};

// Each site's display name, in the list's order; it names the site's backup files.
struct TSiteName {
  uint8_t SiteId;
  std::string_view SiteName;
};
constexpr TSiteName SiteNames[] = {{0, "네이버블로그"}, {1, "다음블로그"}, {2, "네이버블로그(현재)"}};

// The display name of the site; empty for an unknown id.
std::string GetSiteName(uint8_t SiteId);

// Read by the job's thread without locks; never changed once a job may run.
extern std::vector<TSiteEntry> SiteList;

void AddSite(uint8_t SiteId, const std::string& SiteName, const std::string& SiteHint);
// Fills SiteList with Naver, Daum and today's Naver, in that order, when it is still empty.
void BuildSiteList();

}  // namespace tavrin
