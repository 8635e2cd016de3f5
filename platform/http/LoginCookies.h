// The owner's login: the few cookies of a logged-in browser that a site needs
// to show its owner's non-public posts. They are a password: kept apart from
// the cookies sites set, sent only to the site's own hosts over HTTPS (or, for
// a stand-in on loopback, to the origins named in their place), never written
// anywhere, and wiped when the run lets them go.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "support/NetscapeCookies.h"

namespace tavrin {

class TLoginCookies {
public:
  // Cookies: those of SiteDomain ("naver.com") to send; others are dropped.
  // Origins ("scheme://host:port"): where the login goes in place of
  // SiteDomain's HTTPS hosts, for stand-ins that have no names; empty: the real rule.
  TLoginCookies(std::vector<TBrowserCookie> Cookies, std::string_view SiteDomain, std::vector<std::string> Origins = {});
  ~TLoginCookies();
  TLoginCookies(const TLoginCookies&) = delete;
  TLoginCookies& operator=(const TLoginCookies&) = delete;

  // Whether a cookie of that name is held.
  bool Holds(std::string_view Name) const;
  // "name=value; ..." of the cookies that go with a request to Url; empty: none.
  std::string CookiesFor(std::string_view Url) const;
  // Whether Url is one the login may go to at all.
  bool SendsTo(std::string_view Url) const;
  // A Set-Cookie of an answer to Url: true when Name is one of the login's
  // (then no other store may keep it); its new value is taken only from a
  // host the login goes to.
  bool TakeSetCookie(std::string_view Url, std::string_view Name, std::string_view Value);

private:
  struct TOrigin {
    std::string Scheme, Host;
    long Port = 0;
  };
  static bool ReadOrigin(std::string_view Url, TOrigin& Origin, std::string& Path);
  bool Goes(const TBrowserCookie& Cookie, const TOrigin& Origin, std::string_view Path) const;

  mutable std::mutex mutex_;
  std::vector<TBrowserCookie> cookies_;
  std::string siteDomain_;
  std::vector<TOrigin> origins_;
};

}  // namespace tavrin
