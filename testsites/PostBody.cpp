/*
 * Copies the body from left to right and swaps each valid placeholder for an img tag. Inserted
 * tags go straight to the output and are not scanned again.
 */
#include "testsites/PostBody.h"

#include <charconv>

namespace tavrin::testsites {

std::string PictureTag(std::string_view Url, std::string_view Attributes) {
  std::string tag = "<img src=\"";
  for (char c : Url) {
    if (c == '&')
      tag += "&amp;";
    else
      tag += c;
  }
  tag += '"';
  if (!Attributes.empty()) {
    tag += ' ';
    tag += Attributes;
  }
  tag += '>';
  return tag;
}

std::string ExpandBody(const BlogPost& Post, const PictureUrlOf& UrlOf) {
  static constexpr std::string_view open = "{{picture ", close = "}}";
  std::string out;
  std::string_view rest = Post.Body;
  for (;;) {
    const auto at = rest.find(open);
    if (at == std::string_view::npos) break;
    out += rest.substr(0, at);
    rest.remove_prefix(at);
    const auto end = rest.find(close);
    size_t index = 0;
    // In "{{picture 12}}" the opening takes 10 characters and the close is found at 12, leaving
    // the 2 digits. Without a close the view is empty, so from_chars fails.
    const auto digits = rest.substr(open.size(), end == std::string_view::npos ? 0 : end - open.size());
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (end == std::string_view::npos || ec != std::errc() || ptr != digits.data() + digits.size() ||
        index >= Post.Pictures.size()) {
      // Skipping just the opening moves the search forward, yet still finds a valid placeholder
      // later in the same text.
      out += open;
      rest.remove_prefix(open.size());
      continue;
    }
    const BlogPicture& picture = Post.Pictures[index];
    out += PictureTag(UrlOf(picture), picture.Attributes);
    rest.remove_prefix(end + close.size());
  }
  out += rest;
  return out;
}

}  // namespace tavrin::testsites
