// The dates today's Naver blog shows: "2023. 5. 1." (list), "2022. 7. 18. 2:32"
// (post page), and for recent posts "방금 전", "N분 전", "N시간 전", "N일 전" or a
// bare "14:05". The site counts in Korea time, so a relative date is taken back
// from the run's start as the clock in Korea showed it.
#pragma once

#include <cstdint>
#include <string_view>

namespace tavrin {

// Day count of the Korea (UTC+9) wall clock at a Unix time.
double KoreaDateTime(int64_t UnixSeconds);
// False when the text is none of the forms; Result is then unchanged.
bool ReadNaverDateText(std::string_view Text, int64_t RunStartUnix, double& Result);

}  // namespace tavrin
