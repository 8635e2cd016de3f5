// Creates the blog source of a site.
#pragma once

#include <cstdint>
#include <memory>

#include "sources/BlogSource.h"
#include "sources/SiteIds.h"

namespace tavrin {

// Null for an unknown site id.
std::unique_ptr<TBlogSource> CreateBlogSource(uint8_t SiteId);

}  // namespace tavrin
