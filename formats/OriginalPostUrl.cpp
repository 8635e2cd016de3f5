/*
 * Builds a post's old address from its site's blog base and the two encoded ids.
 */
#include "formats/OriginalPostUrl.h"

#include "platform/Endpoints.h"
#include "sites/SiteTable.h"
#include "support/PercentEncode.h"

namespace tavrin {

std::string OriginalPostUrl(uint8_t SiteId, std::string_view BlogId, std::string_view PostId) {
  const TSiteEntry* site = FindSite(SiteId);
  // An unknown site id falls back to Naver's base; trailing slashes then go, so the join below
  // puts exactly one before the blog id.
  std::string base = site != nullptr ? site->BlogBase() : NaverBlogBase();
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/" + PercentEncode(BlogId, PercentUrlName) + "/" + PercentEncode(PostId, PercentUrlName);
}

}  // namespace tavrin
