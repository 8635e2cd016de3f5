// One video of the site's own, downloaded for its post: the mp4 waiting in the
// run's temp folder (never in memory), its poster picture and its captions.
// Its marker (support/VideoMarker.h) stands in the post where it played.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/PostPicture.h"

namespace tavrin {

struct TPostVideoCaption {
  std::string Label;   // as the site names it ("한국어"); may be empty
  std::string Locale;  // the site's ("ko_KR"); may be empty
  std::string Text;    // WebVTT
};

struct TPostVideo {
  // The mp4: always in the file at File.Path (Mime "video/mp4"), which the
  // job removes once the post is written unless the output moved it.
  TPostPicture File;
  std::optional<TPostPicture> Poster;
  std::vector<TPostVideoCaption> Captions;
  std::string Title;     // plain text, may be empty
  // What stands in the post when an output keeps the video as its link.
  std::string LinkHtml;
};

// The caption's language as an HTML srclang ("ko" for "ko_KR"); empty when it names none.
std::string CaptionLanguage(const TPostVideoCaption& Caption);

}  // namespace tavrin
