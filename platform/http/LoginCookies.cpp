/*
 * Keeps a set of browser cookies for one site and decides which of them go with a request. The
 * constructor drops the cookies of other domains; afterwards the set never grows or shrinks, and
 * only values change. A URL is first split into origin and path, then each cookie is tested
 * against both under the mutex, so that sending and updating follow the same rule. Values are
 * wiped when a cookie is dropped, replaced or destroyed with the set.
 */
#include "platform/http/LoginCookies.h"

#include <algorithm>

#include "platform/http/CurlHandles.h"
#include "support/AsciiText.h"
#include "support/WipeText.h"

namespace tavrin {

namespace {

// curl allocates the text; owned frees it after the returned copy is made.
std::string Part(CURLU* Url, CURLUPart Which, unsigned Flags = 0) {
  char* text = nullptr;
  if (curl_url_get(Url, Which, &text, Flags) != CURLUE_OK || text == nullptr) return {};
  const curl::String owned(text);
  return text;
}

// Host is Domain or one of its subdomains.
bool WithinDomain(std::string_view Host, std::string_view Domain) {
  if (Domain.empty()) return false;
  return Host == Domain || (Host.size() > Domain.size() && Host.ends_with(Domain) &&
                            Host[Host.size() - Domain.size() - 1] == '.');
}

}  // namespace

TLoginCookies::TLoginCookies(std::vector<TBrowserCookie> Cookies, std::string_view SiteDomain,
                             std::vector<std::string> Origins)
    : siteDomain_(LowerAscii(SiteDomain)) {
  for (auto& cookie : Cookies) {
    std::string_view domain = cookie.Domain;
    if (domain.starts_with('.')) domain.remove_prefix(1);
    // An empty site domain matches nothing, so every cookie is then dropped.
    if (WithinDomain(domain, siteDomain_))
      cookies_.push_back(std::move(cookie));
    else
      WipeText(cookie.Value);
  }
  for (const auto& origin : Origins) {
    TOrigin read;
    std::string path;
    if (ReadOrigin(origin, read, path)) origins_.push_back(std::move(read));
  }
}

TLoginCookies::~TLoginCookies() {
  for (auto& cookie : cookies_) WipeText(cookie.Value);
}

bool TLoginCookies::ReadOrigin(std::string_view Url, TOrigin& Origin, std::string& Path) {
  curl::GlobalInitOnce();
  const curl::Url url(curl_url());
  if (!url || curl_url_set(url.get(), CURLUPART_URL, std::string(Url).c_str(), 0) != CURLUE_OK) return false;
  Origin.Scheme = LowerAscii(Part(url.get(), CURLUPART_SCHEME));
  Origin.Host = LowerAscii(Part(url.get(), CURLUPART_HOST));
  const std::string port = Part(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
  Origin.Port = port.empty() ? 0 : std::strtol(port.c_str(), nullptr, 10);
  Path = Part(url.get(), CURLUPART_PATH);
  if (Path.empty()) Path.push_back('/');
  return !Origin.Scheme.empty() && !Origin.Host.empty();
}

// Takes no lock itself; callers hold mutex_ while they pass a cookie from the set.
bool TLoginCookies::Goes(const TBrowserCookie& Cookie, const TOrigin& Origin, std::string_view Path) const {
  if (!origins_.empty()) {
    // The stand-ins' hosts have no names: the origins named stand for the site's own.
    return std::any_of(origins_.begin(), origins_.end(), [&](const TOrigin& Named) {
      return Named.Scheme == Origin.Scheme && Named.Host == Origin.Host && Named.Port == Origin.Port;
    });
  }
  // Over HTTPS only, whatever the file says of the cookie's secure flag, and
  // only to the site's own hosts that the cookie's domain covers.
  if (Origin.Scheme != "https" || !WithinDomain(Origin.Host, siteDomain_) || !CookieDomainMatches(Cookie, Origin.Host))
    return false;
  const std::string_view path = Cookie.Path.empty() ? std::string_view("/") : std::string_view(Cookie.Path);
  // A prefix counts only at a segment boundary: /app covers /app and /app/x, but not /apple.
  return Path.starts_with(path) &&
         (path.ends_with('/') || Path.size() == path.size() || Path[path.size()] == '/');
}

bool TLoginCookies::SendsTo(std::string_view Url) const {
  TOrigin origin;
  std::string path;
  if (!ReadOrigin(Url, origin, path)) return false;
  const std::lock_guard lock(mutex_);
  return std::any_of(cookies_.begin(), cookies_.end(),
                     [&](const TBrowserCookie& Cookie) { return Goes(Cookie, origin, path); });
}

bool TLoginCookies::Holds(std::string_view Name) const {
  const std::lock_guard lock(mutex_);
  return std::any_of(cookies_.begin(), cookies_.end(), [&](const TBrowserCookie& Cookie) { return Cookie.Name == Name; });
}

std::string TLoginCookies::CookiesFor(std::string_view Url) const {
  TOrigin origin;
  std::string path;
  if (!ReadOrigin(Url, origin, path)) return {};
  const std::lock_guard lock(mutex_);
  std::string line;
  for (const auto& cookie : cookies_) {
    if (!Goes(cookie, origin, path)) continue;
    if (!line.empty()) line += "; ";
    line += cookie.Name + "=" + cookie.Value;
  }
  return line;
}

// True means the name is held here, even if the URL is unreadable or the cookie does not go there;
// the value changes only where it would be sent. An unknown name is not added.
bool TLoginCookies::TakeSetCookie(std::string_view Url, std::string_view Name, std::string_view Value) {
  TOrigin origin;
  std::string path;
  const bool read = ReadOrigin(Url, origin, path);
  const std::lock_guard lock(mutex_);
  bool ours = false;
  for (auto& cookie : cookies_) {
    if (cookie.Name != Name) continue;
    ours = true;
    if (read && Goes(cookie, origin, path)) {
      // Wiped first, since the assignment may free the old buffer with its bytes still in it.
      WipeText(cookie.Value);
      cookie.Value = std::string(Value);
    }
  }
  return ours;
}

}  // namespace tavrin
