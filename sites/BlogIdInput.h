// What the user typed in the blog id field: an id, or an address of the
// chosen site pasted whole, with blanks around it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavrin {

struct TBlogIdInput {
  std::string BlogId;  // empty when Error says why
  std::string Error;   // one line that says what to type; empty when BlogId holds the id
};

// Takes the id out of a pasted address of the site (its desktop and mobile
// hosts, with or without a scheme, a post number after the id or the id in a
// "blogId=" query), trims blanks and refuses characters no blog id has.
// An empty or blank text gives neither an id nor an error.
TBlogIdInput ReadBlogIdInput(uint8_t SiteId, std::string_view Text);

// The form of the site's blog address, for messages ("https://blog.naver.com/아이디").
std::string BlogAddressForm(uint8_t SiteId);

}  // namespace tavrin
