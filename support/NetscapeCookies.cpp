#include "support/NetscapeCookies.h"

#include <algorithm>
#include <charconv>

#include "support/AsciiText.h"

namespace tavrin {

namespace {

constexpr std::string_view HttpOnlyPrefix = "#HttpOnly_";

bool Yes(std::string_view Field) { return EqualsNoCase(TrimBlanks(Field), "TRUE"); }

// The bytes a Cookie header may carry in a value: one with a blank, a control
// character, ";" or "," would end it or add a cookie of its own.
bool CookieOctets(std::string_view Text) {
  return std::all_of(Text.begin(), Text.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b > 0x20 && b < 0x7f && c != ';' && c != ',' && c != '"' && c != '\\';
  });
}

}  // namespace

std::vector<TBrowserCookie> ReadNetscapeCookies(std::string_view Text, const std::vector<std::string_view>& Wanted) {
  std::vector<TBrowserCookie> cookies;
  size_t start = 0;
  while (start < Text.size()) {
    size_t end = Text.find('\n', start);
    if (end == std::string_view::npos) end = Text.size();
    std::string_view line = Text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A file saved by a Windows editor may start with a byte order mark.
    if (line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    bool httpOnly = false;
    if (line.starts_with(HttpOnlyPrefix)) {
      line.remove_prefix(HttpOnlyPrefix.size());
      httpOnly = true;
    } else if (line.starts_with('#') || TrimBlanks(line).empty()) {
      continue;
    }
    std::string_view fields[7];
    size_t count = 0;
    size_t at = 0;
    // The value is the rest of the line: the six fields before it hold no tab.
    while (count < 6) {
      const size_t tab = line.find('\t', at);
      if (tab == std::string_view::npos) break;
      fields[count++] = line.substr(at, tab - at);
      at = tab + 1;
    }
    if (count < 6) continue;
    fields[6] = line.substr(at);
    const std::string_view name = TrimBlanks(fields[5]);
    if (name.empty()) continue;
    if (!Wanted.empty() && std::find(Wanted.begin(), Wanted.end(), name) == Wanted.end()) continue;
    TBrowserCookie cookie;
    cookie.Domain = LowerAscii(TrimBlanks(fields[0]));
    cookie.IncludeSubdomains = Yes(fields[1]);
    cookie.Path = std::string(TrimBlanks(fields[2]));
    cookie.Secure = Yes(fields[3]);
    const std::string_view expiry = TrimBlanks(fields[4]);
    std::from_chars(expiry.data(), expiry.data() + expiry.size(), cookie.Expiry);
    cookie.Name = std::string(name);
    const std::string_view value = TrimBlanks(fields[6]);
    if (!CookieOctets(name) || !CookieOctets(value)) continue;
    cookie.Value = std::string(value);
    cookie.HttpOnly = httpOnly;
    cookies.push_back(std::move(cookie));
  }
  return cookies;
}

bool CookieDomainMatches(const TBrowserCookie& Cookie, std::string_view Host) {
  std::string_view domain = Cookie.Domain;
  const bool dotted = domain.starts_with('.');
  if (dotted) domain.remove_prefix(1);
  if (domain.empty()) return false;
  if (Host == domain) return true;
  // A leading dot has always meant the subdomains too, whatever the flag says.
  return (Cookie.IncludeSubdomains || dotted) && Host.size() > domain.size() && Host.ends_with(domain) &&
         Host[Host.size() - domain.size() - 1] == '.';
}

}  // namespace tavrin
