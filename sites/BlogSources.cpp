/*
 * Maps a site id to a newly made source object that the caller owns, or to a null pointer when no
 * case matches the id.
 */
#include "sites/BlogSources.h"

#include "sources/daum2008/Daum2008Source.h"
#include "sources/naver2008/Naver2008Source.h"
#include "sources/navernow/NaverNowSource.h"

namespace tavrin {

std::unique_ptr<TBlogSource> CreateBlogSource(uint8_t SiteId) {
  switch (SiteId) {
    case SiteNaver: return std::make_unique<TNaver2008Source>();
    case SiteDaum: return std::make_unique<TDaum2008Source>();
    case SiteNaverNow: return std::make_unique<TNaverNowSource>();
    default: return nullptr;
  }
}

}  // namespace tavrin
