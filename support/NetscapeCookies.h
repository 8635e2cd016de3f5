// The cookies.txt file browsers' export extensions write (the Netscape
// format): one cookie a line, seven tab-separated fields (domain, whether its
// subdomains share it, path, secure only, expiry in Unix seconds with 0 for a
// session cookie, name, value). Comment lines and blank lines are skipped; a
// line that starts with "#HttpOnly_" is a cookie the browser keeps from
// scripts, its domain after that prefix.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

struct TBrowserCookie {
  std::string Domain = {};  // as written (lowercase), a leading "." kept
  bool IncludeSubdomains = false;
  std::string Path = {};
  bool Secure = false;
  int64_t Expiry = 0;  // Unix seconds; 0: until the browser closes
  std::string Name = {};
  std::string Value = {};
  bool HttpOnly = false;
};

// Every cookie line of Text, in its order. Keep only names in Wanted (all when
// empty): a browser's export holds every site's cookies, none of which
// should be copied further than it has to be.
std::vector<TBrowserCookie> ReadNetscapeCookies(std::string_view Text, const std::vector<std::string_view>& Wanted = {});

// Whether Host (lowercase, no port) is Domain or, when the cookie's
// subdomains share it, one of Domain's subdomains.
bool CookieDomainMatches(const TBrowserCookie& Cookie, std::string_view Host);

}  // namespace tavrin
