#include "sources/SiteList.h"

#include "platform/Endpoints.h"
#include "sources/BlogSources.h"

namespace tavrin {

std::vector<Tjobtypedata> SiteList;

void AddSite(uint8_t SiteId, const std::string& SiteName, const std::string& SiteHint) {
  SiteList.push_back(Tjobtypedata{SiteId, SiteName, SiteHint});
}

void BuildSiteList() {
  if (!SiteList.empty()) return;
  AddSite(SiteNaver, "네이버블로그",
          "블로그아이디에는 " + NaverBlogBase() + "/(abcdef) 괄호안의 영문자만 입력해주세요.");
  AddSite(SiteDaum, "다음블로그",
          "블로그아이디에는 " + DaumBlogBase() + "/(abcdef) 괄호안의 영문자만 입력해주세요.");
}

}  // namespace tavrin
