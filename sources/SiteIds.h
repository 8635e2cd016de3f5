// The numbers that name the blog sites everywhere: in settings, job
// parameters and the site list.
#pragma once

#include <cstdint>

namespace tavrin {

constexpr uint8_t SiteNaver = 0;     // the Naver blog's 2008 layout
constexpr uint8_t SiteDaum = 1;      // the Daum blog's 2008 layout
constexpr uint8_t SiteNaverNow = 2;  // the Naver blog as it is today

}  // namespace tavrin
