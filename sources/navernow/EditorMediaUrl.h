// The addresses a post's pictures, videos and places are kept under: the
// picture's original instead of the sized or blurred copy the page shows, the
// page a video is watched on, the map entry of a place.
#pragma once

#include <string>
#include <string_view>

#include "sources/navernow/EditorContext.h"

namespace tavrin {

// The picture's original: the site's size parameter ("?type=w80_blur") dropped
// from a site picture; any other URL unchanged.
// A thumbnail host's wrapper ("dthumb-phinf…/?src=\"…\"") is undone when the
// address it wraps is itself a site picture.
std::string OriginalPictureUrl(std::string_view Url, const TEditorContext& Context);

// The page a reader can watch an embedded video on: a YouTube player's embed
// address becomes its watch address; any other address is kept.
std::string VideoPageUrl(std::string_view Url);

// The video and key the site's own player address names
// (serviceapi.rmcnmv.naver.com/flash/outKeyPlayer.nhn?vid=..&outKey=.., the
// older serviceapi.nmv.naver.com/flash/convertIframeTag.nhn); empty for any
// other address.
struct TNaverPlayerVideo {
  std::string VideoId;
  std::string Key;
};
TNaverPlayerVideo ReadNaverPlayerUrl(std::string_view Url);

// A map address a reader can open for a place: its own entry when PlaceId (all
// digits) names it, else a search for its name and address; empty when there
// is nothing to search for.
std::string PlaceUrl(std::string_view PlaceId, std::string_view Name, std::string_view Address);

// The old editor's layout spacer: a transparent pixel, no picture of the post.
bool IsLayoutSpacer(std::string_view Url);

}  // namespace tavrin
