/*
 * Translates a post's visibility into each output's wording, falling back to "private" so that an
 * unexpected value does not publish a post.
 */
#include "formats/PostVisibilityText.h"

namespace tavrin {

std::string_view TattertoolsVisibility(TPostVisibility Visibility) {
  switch (Visibility) {
    case TPostVisibility::Public: return "public";
    case TPostVisibility::Private: return "private";
    case TPostVisibility::Neighbours:
    case TPostVisibility::MutualNeighbours: return "protected";
  }
  // Reached just by a value outside the enumerators; the switch has no default, which lets a
  // compiler warn when one is added.
  return "private";
}

std::string_view WordPressStatus(TPostVisibility Visibility) {
  return Visibility == TPostVisibility::Public ? "publish" : "private";
}

std::string_view VisibilityName(TPostVisibility Visibility) {
  switch (Visibility) {
    case TPostVisibility::Public: return "public";
    case TPostVisibility::Private: return "private";
    case TPostVisibility::Neighbours: return "neighbours";
    case TPostVisibility::MutualNeighbours: return "mutual-neighbours";
  }
  return "private";
}

}  // namespace tavrin
