// Whether an address is one of a post of the blog being backed up: the forms
// readers and the site itself link a post by, on the desktop and mobile hosts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

class TOwnPostAddress {
public:
  TOwnPostAddress() = default;
  // The blog BlogId of the site SiteId (its hosts and the base it is read from).
  TOwnPostAddress(uint8_t SiteId, std::string_view BlogId);

  // The post id Url names, or empty when it names no post of the blog. Url is
  // as an href holds it after its entities are decoded; taken are http, https
  // and "//", "<host>/<blog id>/<post id>", "<host>/<blog id>?...logNo=<post id>"
  // and "<host>/PostView.naver" (or ".nhn") with blogId and logNo in any order
  // among other parameters; a fragment is ignored. Linear in Url's length.
  std::string_view PostIdOf(std::string_view Url) const;

private:
  std::vector<std::string> hosts_;  // lower case, with a port where the base names one
  std::string blogId_;
};

}  // namespace tavrin
