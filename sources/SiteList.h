// The supported blog sites, built once by the front end before any job runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavrin {

struct Tjobtypedata {
  uint8_t SiteId = 0;
  std::string SiteName;
  std::string SiteHint;
};

// Read by the job's thread without locks; never changed once a job may run.
extern std::vector<Tjobtypedata> SiteList;

void AddSite(uint8_t SiteId, const std::string& SiteName, const std::string& SiteHint);
// Fills SiteList with Naver, Daum and today's Naver, in that order, when it is still empty.
void BuildSiteList();
// Display name of the first SiteList entry with this id; empty when none.
std::string GetSiteName(uint8_t SiteId);

}  // namespace tavrin
