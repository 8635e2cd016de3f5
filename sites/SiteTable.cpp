/*
 * Holds the table of blog sites and answers lookups in it by id or by name. Lookups return
 * pointers into this constant table, so they stay valid for the whole program and must not be
 * freed. Captions, hints and sources are all made from the entry found.
 */
#include "sites/SiteTable.h"

#include "platform/Endpoints.h"
#include "sources/daum2008/Daum2008Source.h"
#include "sources/naver2008/Naver2008Source.h"
#include "sources/navernow/NaverNowSource.h"

namespace tavrin {

namespace {

// Gives each source type a plain function of the same signature, whose address can stand in the
// constexpr table.
template <typename TSource>
std::unique_ptr<TBlogSource> CreateSourceOf() {
  return std::make_unique<TSource>();
}

constexpr std::string_view LettersOnly = "괄호안의 영문자만 입력해주세요.";

// Two entries share the same hosts, so a host alone doesn't tell the site. Hosts must be written
// in lower case, since the id input lowers a typed host before comparing.
constexpr TSiteEntry SiteTable[] = {
    {SiteNaver, "naver", "네이버블로그", NaverBlogBase, LettersOnly, {"blog.naver.com", "m.blog.naver.com"},
     CreateSourceOf<TNaver2008Source>},
    {SiteDaum, "daum", "다음블로그", DaumBlogBase, LettersOnly, {"blog.daum.net", "m.blog.daum.net"},
     CreateSourceOf<TDaum2008Source>},
    {SiteNaverNow, "naver-now", "네이버블로그(현재)", NaverNowBlogBase,
     "괄호안의 영문자와 숫자만 입력해주세요. 지금의 네이버 블로그에서 공개된 글을 "
     "원본 그림과 함께 가져옵니다. 동영상과 지도는 제목과 링크로 남습니다.",
     {"blog.naver.com", "m.blog.naver.com"}, CreateSourceOf<TNaverNowSource>},
};

}  // namespace

std::span<const TSiteEntry> Sites() { return SiteTable; }

const TSiteEntry* FindSite(uint8_t SiteId) {
  for (const auto& site : SiteTable)
    if (site.SiteId == SiteId) return &site;
  return nullptr;
}

// The match is exact, including case.
const TSiteEntry* FindSiteByName(std::string_view Name) {
  for (const auto& site : SiteTable)
    if (site.Name == Name) return &site;
  return nullptr;
}

std::string GetSiteName(uint8_t SiteId) {
  const TSiteEntry* site = FindSite(SiteId);
  return site != nullptr ? std::string(site->Caption) : std::string();
}

std::string SiteHint(const TSiteEntry& Site) {
  return "블로그아이디에는 " + Site.BlogBase() + "/(abcdef) " + std::string(Site.HintEnd);
}

std::unique_ptr<TBlogSource> CreateBlogSource(uint8_t SiteId) {
  const TSiteEntry* site = FindSite(SiteId);
  return site != nullptr ? site->CreateSource() : nullptr;
}

}  // namespace tavrin
