// Where each post of a run stands in its output, known before the first post
// is written: links between the run's posts are pointed at their new places
// by it, and the redirect list names the same places.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "formats/OwnPostAddress.h"

namespace tavrin {

struct TPostPlace {
  std::string Path;  // on the new site, from its root: what a redirect leads to
  std::string Link;  // what a link in another post's body is made to say
};

// The body a link stands in: HTML (href attributes), or Markdown as our
// converter writes it (link destinations and the hrefs of its raw HTML; code
// is left as it is).
enum class TBodySyntax { Html, Markdown };

class TPostLinkTable {
public:
  TPostLinkTable() = default;
  // The posts of the blog BlogId of the site SiteId.
  TPostLinkTable(uint8_t SiteId, std::string_view BlogId) : address_(SiteId, BlogId) {}

  // A post of the run by its site's own id; a second of the same id keeps
  // the first one's place (an old address leads to one place).
  void Add(std::string_view PostId, TPostPlace Place);
  // Null for a post the run does not write.
  const TPostPlace* Find(std::string_view PostId) const;
  size_t Size() const { return places_.size(); }

  // Body of the post OwnId with every link to another post of the table
  // saying its Link instead; links to other posts, other blogs and other sites
  // stay as they were, and so do its links to itself: one stands where a video
  // of the site's could not be had, and leads to where it still plays. One
  // pass, linear in Body's length whatever it holds.
  std::string RewriteLinks(std::string_view Body, TBodySyntax Syntax, std::string_view OwnId) const;

private:
  TOwnPostAddress address_;
  std::unordered_map<std::string, TPostPlace> places_;
};

}  // namespace tavrin
