#include "sources/navernow/EditorMediaUrl.h"

#include "support/AsciiText.h"
#include "support/PercentDecode.h"
#include "support/PercentEncode.h"

namespace tavrin {

std::string OriginalPictureUrl(std::string_view Url, const TEditorContext& Context) {
  const std::string url(TrimBlanks(Url));
  const size_t query = url.find('?');
  if (query == std::string::npos || !Context.IsSitePicture || !Context.IsSitePicture(url)) return url;
  // An outside link's thumbnail wraps the address of a sized copy: "?src=%22…%3Ftype%3Dw773%22&type=ff120".
  if (url.find("dthumb") != std::string::npos) {
    const std::string wrapped = "&" + url.substr(query + 1) + "&";
    const size_t at = wrapped.find("&src=");
    if (at != std::string::npos) {
      std::string inner = PercentDecode(wrapped.substr(at + 5, wrapped.find('&', at + 5) - at - 5), false);
      if (inner.size() >= 2 && inner.front() == '"' && inner.back() == '"') inner = inner.substr(1, inner.size() - 2);
      if ((StartsWithNoCase(inner, "https://") || StartsWithNoCase(inner, "http://")) &&
          inner.find("dthumb") == std::string::npos && Context.IsSitePicture(inner))
        return OriginalPictureUrl(inner, Context);
    }
  }
  std::string kept;
  std::string_view rest = std::string_view(url).substr(query + 1);
  while (!rest.empty()) {
    const size_t amp = rest.find('&');
    const std::string_view param = rest.substr(0, amp);
    if (!param.empty() && !param.starts_with("type=")) {
      kept += kept.empty() ? "?" : "&";
      kept += param;
    }
    if (amp == std::string_view::npos) break;
    rest.remove_prefix(amp + 1);
  }
  return url.substr(0, query) + kept;
}

std::string VideoPageUrl(std::string_view Url) {
  const std::string url(TrimBlanks(Url));
  for (std::string_view player : {"://www.youtube.com/embed/", "://youtube.com/embed/", "://www.youtube-nocookie.com/embed/",
                                  "://m.youtube.com/embed/"}) {
    const size_t at = url.find(player);
    if (at == std::string::npos || at > 6) continue;
    const size_t start = at + player.size();
    size_t end = start;
    while (end < url.size() && ((url[end] >= '0' && url[end] <= '9') || (LowerByte(url[end]) >= 'a' && LowerByte(url[end]) <= 'z') || url[end] == '-' || url[end] == '_')) ++end;
    if (end == start) return url;
    return "https://www.youtube.com/watch?v=" + url.substr(start, end - start);
  }
  return url;
}

TNaverPlayerVideo ReadNaverPlayerUrl(std::string_view Url) {
  const size_t scheme = Url.find("://");
  if (scheme == std::string_view::npos || scheme > 5) return {};
  const std::string_view rest = Url.substr(scheme + 3);
  const size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return {};
  const std::string host = LowerAscii(rest.substr(0, slash));
  const size_t queryAt = rest.find('?', slash);
  const std::string path = LowerAscii(rest.substr(slash, queryAt == std::string_view::npos ? std::string_view::npos : queryAt - slash));
  const bool player = (host == "serviceapi.rmcnmv.naver.com" && path == "/flash/outkeyplayer.nhn") ||
                      (host == "serviceapi.nmv.naver.com" && path == "/flash/convertiframetag.nhn");
  if (!player || queryAt == std::string_view::npos) return {};
  TNaverPlayerVideo video;
  std::string_view query = rest.substr(queryAt + 1);
  while (!query.empty()) {
    const size_t amp = query.find('&');
    const std::string_view param = query.substr(0, amp);
    const size_t eq = param.find('=');
    if (eq != std::string_view::npos) {
      const std::string_view name = param.substr(0, eq);
      const std::string value = PercentDecode(param.substr(eq + 1), false);
      if (name == "vid") video.VideoId = value;
      if (name == "outKey") video.Key = value;
    }
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  if (video.Key.empty()) return {};
  return video;
}

std::string PlaceUrl(std::string_view PlaceId, std::string_view Name, std::string_view Address) {
  if (!PlaceId.empty() && PlaceId.find_first_not_of("0123456789") == std::string_view::npos)
    return "https://map.naver.com/p/entry/place/" + std::string(PlaceId);
  std::string query(Name);
  if (!Address.empty()) query += (query.empty() ? "" : " ") + std::string(Address);
  if (query.empty()) return {};
  return "https://map.naver.com/p/search/" + PercentEncode(query, PercentUrlName);
}

bool IsLayoutSpacer(std::string_view Url) {
  return Url.find("://ssl.pstatic.net/static/blog/blank.gif") != std::string_view::npos;
}

}  // namespace tavrin
