#include "sites/SiteTable.h"

#include <gtest/gtest.h>

#include "platform/Endpoints.h"
#include "sources/daum2008/Daum2008Source.h"
#include "sources/naver2008/Naver2008Source.h"
#include "sources/navernow/NaverNowSource.h"

namespace tavrin {
namespace {

TEST(SiteTable, HoldsNaverThenDaumThenTodaysNaverWithTheirNamesAndHints) {
  struct Expected {
    uint8_t SiteId;
    std::string_view Name;
    std::string_view Caption;
    std::string Hint;  // the whole hint, or its start for today's Naver
  };
  const Expected expected[] = {
      {0, "naver", "네이버블로그", "블로그아이디에는 " + NaverBlogBase() + "/(abcdef) 괄호안의 영문자만 입력해주세요."},
      {1, "daum", "다음블로그", "블로그아이디에는 " + DaumBlogBase() + "/(abcdef) 괄호안의 영문자만 입력해주세요."},
      {2, "naver-now", "네이버블로그(현재)", "블로그아이디에는 " + NaverNowBlogBase() + "/(abcdef) "},
  };
  const auto sites = Sites();
  ASSERT_EQ(sites.size(), std::size(expected));
  for (size_t i = 0; i < sites.size(); ++i) {
    const TSiteEntry& site = sites[i];
    EXPECT_EQ(site.SiteId, expected[i].SiteId);
    EXPECT_EQ(site.Name, expected[i].Name);
    EXPECT_EQ(site.Caption, expected[i].Caption);
    EXPECT_EQ(GetSiteName(site.SiteId), expected[i].Caption);
    EXPECT_EQ(FindSite(site.SiteId), &site);
    EXPECT_EQ(FindSiteByName(site.Name), &site);
    if (site.SiteId == SiteNaverNow)
      EXPECT_EQ(SiteHint(site).rfind(expected[i].Hint, 0), 0u) << SiteHint(site);
    else
      EXPECT_EQ(SiteHint(site), expected[i].Hint);
  }
}

TEST(SiteTable, EachSiteGetsItsOwnSourceAndAnUnknownOneNone) {
  EXPECT_NE(dynamic_cast<TNaver2008Source*>(CreateBlogSource(SiteNaver).get()), nullptr);
  EXPECT_NE(dynamic_cast<TDaum2008Source*>(CreateBlogSource(SiteDaum).get()), nullptr);
  EXPECT_NE(dynamic_cast<TNaverNowSource*>(CreateBlogSource(SiteNaverNow).get()), nullptr);
  EXPECT_EQ(CreateBlogSource(3), nullptr);
  EXPECT_EQ(FindSite(3), nullptr);
  EXPECT_EQ(FindSiteByName("Naver"), nullptr);
  EXPECT_EQ(GetSiteName(3), "");
}

}  // namespace
}  // namespace tavrin
