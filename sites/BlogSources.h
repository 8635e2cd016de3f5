// Creates the blog source of a site.
#pragma once

#include <cstdint>
#include <memory>

#include "sources/BlogSource.h"

namespace tavrin {

constexpr uint8_t SiteNaver = 0;
constexpr uint8_t SiteDaum = 1;
constexpr uint8_t SiteNaverNow = 2;  // the blog site as it is today

// Null for an unknown site id.
std::unique_ptr<TBlogSource> CreateBlogSource(uint8_t SiteId);

}  // namespace tavrin
