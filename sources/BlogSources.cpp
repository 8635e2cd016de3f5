/*
 * Maps a site id to a newly made source object, which the caller owns; an id without a case gives
 * null.
 */
#include "sources/BlogSources.h"

#include "sources/Tdaum.h"
#include "sources/Tnaver.h"
#include "sources/Tnavernow.h"

namespace tavrin {

std::unique_ptr<Tblogbase> CreateBlogSource(uint8_t SiteId) {
  switch (SiteId) {
    case SiteNaver: return std::make_unique<Tnaver>();
    case SiteDaum: return std::make_unique<Tdaum>();
    case SiteNaverNow: return std::make_unique<Tnavernow>();
    default: return nullptr;
  }
}

}  // namespace tavrin
