/*
 * Recognises links to one blog's posts by taking an address apart as text. The constructor gathers
 * the lower-case hosts the site answers on, and PostIdOf then checks scheme, host, path and query
 * in turn, giving up with an empty result at the first mismatch. A default-built object, or one
 * for an unknown site, has no hosts and so matches nothing. The id returned is a view into the
 * caller's Url and must not outlive that text.
 */
#include "formats/OwnPostAddress.h"

#include <algorithm>

#include "sites/SiteTable.h"
#include "support/AsciiText.h"

namespace tavrin {

namespace {

// The host (and port) of an address; empty for none.
std::string_view Authority(std::string_view Url) {
  const size_t scheme = Url.find("://");
  if (scheme == std::string_view::npos) return {};
  Url.remove_prefix(scheme + 3);
  return Url.substr(0, Url.find_first_of("/?#"));
}

bool IsPostNumber(std::string_view Text) {
  // The empty check matters because all_of is true for an empty range, so "logNo=" would otherwise
  // pass as a post id.
  return !Text.empty() && Text.size() <= 32 && std::all_of(Text.begin(), Text.end(), [](char C) { return C >= '0' && C <= '9'; });
}

// The value of the query's parameter Name ("" when it has none).
std::string_view Parameter(std::string_view Query, std::string_view Name) {
  // Takes one "&"-separated pair at a time and the first match wins: for "a=1&logNo=5" the first
  // round drops "a=1&", the second returns "5". A pair without "=" is passed over.
  while (!Query.empty()) {
    const size_t end = Query.find('&');
    const std::string_view pair = Query.substr(0, end);
    if (const size_t equals = pair.find('='); equals != std::string_view::npos && EqualsNoCase(pair.substr(0, equals), Name))
      return pair.substr(equals + 1);
    if (end == std::string_view::npos) break;
    Query.remove_prefix(end + 1);
  }
  return {};
}

}  // namespace

TOwnPostAddress::TOwnPostAddress(uint8_t SiteId, std::string_view BlogId) : blogId_(BlogId) {
  const TSiteEntry* site = FindSite(SiteId);
  if (site == nullptr) return;
  for (const std::string_view host : site->Hosts)
    if (!host.empty()) hosts_.push_back(LowerAscii(host));
  // Where the blog is read from (a stand-in in tests, the same hosts on the real site).
  const std::string base = LowerAscii(Authority(site->BlogBase()));
  // Authority keeps a port, and PostIdOf compares the whole host part, so an address with a port
  // matches just when that same port is in the list.
  if (!base.empty() && std::find(hosts_.begin(), hosts_.end(), base) == hosts_.end()) hosts_.push_back(base);
}

std::string_view TOwnPostAddress::PostIdOf(std::string_view Url) const {
  if (blogId_.empty()) return {};
  Url = TrimBlanks(Url);
  if (StartsWithNoCase(Url, "https://"))
    Url.remove_prefix(8);
  else if (StartsWithNoCase(Url, "http://"))
    Url.remove_prefix(7);
  else if (Url.starts_with("//"))
    Url.remove_prefix(2);
  else
    return {};
  // The fragment goes first, so that a "/" or "?" inside it is not taken for the path or query.
  Url = Url.substr(0, Url.find('#'));
  const size_t hostEnd = Url.find_first_of("/?");
  const std::string_view host = Url.substr(0, hostEnd);
  if (std::none_of(hosts_.begin(), hosts_.end(), [host](const std::string& Own) { return EqualsNoCase(host, Own); }))
    return {};
  if (hostEnd == std::string_view::npos || Url[hostEnd] != '/') return {};
  std::string_view rest = Url.substr(hostEnd + 1);
  const size_t queryAt = rest.find('?');
  const std::string_view query = queryAt == std::string_view::npos ? std::string_view() : rest.substr(queryAt + 1);
  std::string_view path = rest.substr(0, queryAt);
  // One closing slash is allowed: "blog/123/" is read as "blog/123", and "blog/" as "blog", which
  // then needs a logNo in the query.
  if (path.ends_with('/')) path.remove_suffix(1);
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  if (slash != std::string_view::npos) {
    // "<blog id>/<post id>"
    const std::string_view post = path.substr(slash + 1);
    // A further slash stays in post, so "blog/123/4" fails the digit check.
    return EqualsNoCase(first, blogId_) && IsPostNumber(post) ? post : std::string_view();
  }
  if (EqualsNoCase(first, "PostView.naver") || EqualsNoCase(first, "PostView.nhn")) {
    const std::string_view post = Parameter(query, "logNo");
    return EqualsNoCase(Parameter(query, "blogId"), blogId_) && IsPostNumber(post) ? post : std::string_view();
  }
  // "<blog id>?Redirect=Log&logNo=<post id>"
  const std::string_view post = Parameter(query, "logNo");
  return EqualsNoCase(first, blogId_) && IsPostNumber(post) ? post : std::string_view();
}

}  // namespace tavrin
