/*
 * Turns what was typed into a bare blog id or an error message. The text is trimmed, then judged
 * to be an address if it has a scheme or starts with a host from the site table; otherwise it is
 * taken as the id itself. An address must belong to the chosen site, and its id comes from the
 * path or the query. Both ways end in the same check of length and characters.
 */
#include "sites/BlogIdInput.h"

#include <algorithm>
#include <array>

#include "sites/SiteTable.h"
#include "support/AsciiText.h"

namespace tavrin {

namespace {

// A blog id is made for addresses: letters, digits, "-" and "_" only.
constexpr size_t MaxBlogIdLength = 50;

bool IsBlogIdChar(char C) {
  return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '-' || C == '_';
}

bool IsHostOf(const TSiteEntry& Site, std::string_view Host) {
  return std::find(Site.Hosts.begin(), Site.Hosts.end(), Host) != Site.Hosts.end();
}

bool IsKnownBlogHost(std::string_view Host) {
  const auto sites = Sites();
  return std::any_of(sites.begin(), sites.end(), [Host](const TSiteEntry& Site) { return IsHostOf(Site, Host); });
}

// The value of Name in the query, case of the name ignored.
std::string_view QueryValue(std::string_view Query, std::string_view Name) {
  // Goes through the pairs between "&" signs and returns the first match, still percent-encoded if
  // it was; a pair without "=" is skipped. In "a=1&BLOGID=abc" the name "blogId" finds "abc".
  while (!Query.empty()) {
    const size_t end = std::min(Query.find('&'), Query.size());
    const std::string_view pair = Query.substr(0, end);
    const size_t equals = pair.find('=');
    if (equals != std::string_view::npos && EqualsNoCase(pair.substr(0, equals), Name)) return pair.substr(equals + 1);
    Query.remove_prefix(std::min(end + 1, Query.size()));
  }
  return {};
}

TBlogIdInput Refused(uint8_t SiteId, std::string_view Text) {
  return {{}, "블로그 아이디에는 영문자, 숫자, -, _ 만 쓸 수 있습니다: " + std::string(Text) +
                  " (블로그 주소 " + BlogAddressForm(SiteId) + " 의 아이디 부분이나 주소 전체를 입력하세요.)"};
}

}  // namespace

std::string BlogAddressForm(uint8_t SiteId) {
  const TSiteEntry* site = FindSite(SiteId);
  return "https://" + std::string(site != nullptr ? site->Hosts[0] : "blog.naver.com") + "/아이디";
}

TBlogIdInput ReadBlogIdInput(uint8_t SiteId, std::string_view Text) {
  const std::string_view typed = TrimBlanks(Text);
  if (typed.empty()) return {};
  std::string_view rest = typed;
  bool address = false;
  for (const std::string_view scheme : {"https://", "http://"}) {
    if (StartsWithNoCase(rest, scheme)) {
      rest.remove_prefix(scheme.size());
      address = true;
    }
  }
  // The fragment goes first, so that a "/" or "?" inside it can't be taken for part of the
  // address.
  rest = rest.substr(0, std::min(rest.find('#'), rest.size()));
  const size_t hostEnd = std::min(rest.find_first_of("/?"), rest.size());
  std::string host = LowerAscii(rest.substr(0, hostEnd));
  if (const size_t colon = host.find(':'); colon != std::string::npos) host.resize(colon);
  if (host.starts_with("www.")) host.erase(0, 4);
  // Without a scheme, "blog.naver.com/abc" still counts as an address, while a plain "abc" matches
  // no host and stays an id.
  address = address || IsKnownBlogHost(host);

  std::string_view id = typed;
  if (address) {
    const TSiteEntry* site = FindSite(SiteId);
    if (site == nullptr || !IsHostOf(*site, host))
      return {{}, "고른 사이트의 블로그 주소가 아닙니다: " + std::string(typed) + " (" + BlogAddressForm(SiteId) +
                      " 꼴의 주소나 아이디를 입력하세요.)"};
    // hostEnd was measured in rest, so it still fits here although host itself may have been
    // shortened.
    rest.remove_prefix(hostEnd);
    const size_t queryStart = rest.find('?');
    const std::string_view path = rest.substr(0, std::min(queryStart, rest.size()));
    const std::string_view query = queryStart == std::string_view::npos ? std::string_view() : rest.substr(queryStart + 1);
    std::string_view first = path;
    while (first.starts_with('/')) first.remove_prefix(1);
    first = first.substr(0, std::min(first.find('/'), first.size()));
    // "PostView.naver?blogId=ID&logNo=…" names the blog in its query.
    const std::string_view named = QueryValue(query, "blogId");
    // The query wins only when the path's first segment is empty or has a dot, as a page name
    // does: "/PostView.naver?blogId=abc" gives "abc", but "/abc/123?blogId=x" gives "abc" from the
    // path.
    id = !named.empty() && (first.empty() || first.find('.') != std::string_view::npos) ? named : first;
    if (id.empty())
      return {{}, "주소에 블로그 아이디가 없습니다: " + std::string(typed) + " (" + BlogAddressForm(SiteId) +
                      " 꼴의 주소나 아이디를 입력하세요.)"};
  }
  // Checked for typed ids and address ids alike; the message quotes the whole typed text, not just
  // the part cut out.
  if (id.size() > MaxBlogIdLength || !std::all_of(id.begin(), id.end(), IsBlogIdChar)) return Refused(SiteId, typed);
  return {std::string(id), {}};
}

}  // namespace tavrin
