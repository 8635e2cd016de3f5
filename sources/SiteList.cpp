#include "sources/SiteList.h"

#include "platform/Endpoints.h"
#include "sources/SiteIds.h"

namespace tavrin {

std::vector<TSiteEntry> SiteList;

void AddSite(uint8_t SiteId, const std::string& SiteName, const std::string& SiteHint) {
  SiteList.push_back(TSiteEntry{SiteId, SiteName, SiteHint});
}

std::string GetSiteName(uint8_t SiteId) {
  for (const auto& site : SiteNames)
    if (site.SiteId == SiteId) return std::string(site.SiteName);
  return {};
}

void BuildSiteList() {
  if (!SiteList.empty()) return;
  AddSite(SiteNaver, GetSiteName(SiteNaver),
          "블로그아이디에는 " + NaverBlogBase() + "/(abcdef) 괄호안의 영문자만 입력해주세요.");
  AddSite(SiteDaum, GetSiteName(SiteDaum),
          "블로그아이디에는 " + DaumBlogBase() + "/(abcdef) 괄호안의 영문자만 입력해주세요.");
  AddSite(SiteNaverNow, GetSiteName(SiteNaverNow),
          "블로그아이디에는 " + NaverNowBlogBase() +
              "/(abcdef) 괄호안의 영문자와 숫자만 입력해주세요. 지금의 네이버 블로그에서 공개된 글을 "
              "원본 그림과 함께 가져옵니다. 동영상과 지도는 제목과 링크로 남습니다.");
}

}  // namespace tavrin
