// The play information the site answers for one of its videos: JSON (the
// files in videos.list, unsorted, some not yet encoded; HLS streams; captions;
// the cover) or, from the newer player's endpoint, a DASH MPD whose
// progressive tracks ("PD_...") carry a signed BaseURL. Which it is shows in
// its first byte. An error answer (errorCode ACCESS_DENIED for a key that ran
// out, LOCATION_ISSUE), a DRM video or one without a progressive file plays not.
#pragma once

#include <string_view>
#include <vector>

#include "sources/BlogSource.h"

namespace tavrin {

TVideoPlay ReadNaverVideoPlay(std::string_view Answer);

// The best of Files: the largest shorter side (a portrait 1080x1920 video is
// 1080p too), then the highest bitrate, then the largest size; Files must not be empty.
const TVideoFile& BestVideoFile(const std::vector<TVideoFile>& Files);

}  // namespace tavrin
