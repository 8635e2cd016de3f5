// How a video of the site stands in a post's HTML from the source to a writer:
// the marker of its place (0, 1, ...) in the post's list of videos, in the form
// the picture markers have (support/MediaMarker.h). The job replaces the marker
// of a video it could not have by the video's link; each writer puts its own
// form of a video it was given where the marker stands.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace tavrin {

std::string VideoMarker(size_t Index);
// Html with each video marker replaced by With of its index, in one pass.
std::string ReplaceVideoMarkers(std::string_view Html, const std::function<std::string(size_t Index)>& With);

}  // namespace tavrin
