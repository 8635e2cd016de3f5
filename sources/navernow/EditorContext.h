// What a post body's reader needs to know of the post and the site around it;
// every editor generation and the address rules read it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "sources/BlogSource.h"

namespace tavrin {

struct TEditorContext {
  std::string PostUrl;   // where videos and maps can be seen: their links point here
  std::string SiteBase;  // scheme and host that relative links are read against
  // True for a URL on the site's own picture hosts, whose size parameter is dropped.
  std::function<bool(std::string_view)> IsSitePicture;
  // Told of a block that holds content but could not be read ("수식을 읽지 못했습니다").
  std::function<void(std::string_view What)> OnUnreadable;
  // Set when the site's own videos are taken as files: given a video the post
  // names, says what stands in its place (its marker); unset, its link stays.
  std::function<std::string(TSourceVideo Video)> OnSiteVideo;
};

}  // namespace tavrin
