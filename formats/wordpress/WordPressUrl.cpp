/*
 * Splits an http or https address into parts and turns what it finds into Korean reasons why
 * WordPress would not download from it. ParseHttpUrl does the splitting and AttachmentUrlRefusals
 * judges the parts; MediaUrlWarnings hands it a folder address, so a base address can be judged
 * before any file name is known. The extension checks work on the raw text and need no parsed
 * address. No name is looked up and no state is kept: a host is judged by its spelling alone.
 */
#include "formats/wordpress/WordPressUrl.h"

#include <charconv>

#include "support/AsciiText.h"
#include "support/MediaUrlOriginal.h"

namespace tavrin {

namespace {

// A dotted IPv4 address as four numbers; false for any other host.
bool ParseIpv4(std::string_view Host, int (&Parts)[4]) {
  for (int i = 0; i < 4; ++i) {
    const size_t dot = i < 3 ? Host.find('.') : Host.size();
    if (dot == std::string_view::npos || dot == 0 || dot > 3) return false;
    const auto [end, ec] = std::from_chars(Host.data(), Host.data() + dot, Parts[i]);
    if (ec != std::errc() || end != Host.data() + dot || Parts[i] > 255) return false;
    Host.remove_prefix(i < 3 ? dot + 1 : dot);
  }
  return Host.empty();
}

constexpr std::string_view PictureExtensions[] = {"jpg", "jpeg", "jpe", "png", "gif", "bmp",
                                                  "webp", "ico", "tif", "tiff", "avif", "heic"};

}  // namespace

THttpUrl ParseHttpUrl(std::string_view Url) {
  THttpUrl url;
  const size_t colon = Url.find("://");
  if (colon == std::string_view::npos) return url;
  url.Scheme = LowerAscii(Url.substr(0, colon));
  // Returns before the end leave Ok false with some fields already filled, so callers must look at
  // Ok first.
  if (url.Scheme != "http" && url.Scheme != "https") return url;
  std::string_view rest = Url.substr(colon + 3);
  const size_t pathStart = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, pathStart);
  url.Path = pathStart == std::string_view::npos ? "/" : std::string(rest.substr(pathStart));
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos) {
    url.UserInfo = std::string(authority.substr(0, at + 1));
    authority.remove_prefix(at + 1);
  }
  std::string_view portText;
  // The brackets come first because the address inside has colons of its own: "[::1]:8080" gives
  // host "::1" and port text "8080".
  if (authority.starts_with("[")) {
    const size_t close = authority.find(']');
    if (close == std::string_view::npos) return url;
    url.Host = std::string(authority.substr(1, close - 1));
    url.Ipv6Literal = true;
    if (close + 1 < authority.size()) {
      if (authority[close + 1] != ':') return url;
      portText = authority.substr(close + 2);
    }
  } else {
    const size_t portColon = authority.rfind(':');
    url.Host = std::string(authority.substr(0, portColon));
    if (portColon != std::string_view::npos) portText = authority.substr(portColon + 1);
  }
  if (url.Host.empty()) return url;
  url.Port = url.Scheme == "https" ? 443 : 80;
  if (!portText.empty()) {
    int port = 0;
    const auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    url.Port = ec == std::errc() && end == portText.data() + portText.size() && port > 0 && port < 65536 ? port : -1;
  }
  url.Ok = true;
  return url;
}

std::vector<std::string> AttachmentUrlRefusals(std::string_view Url) {
  std::vector<std::string> reasons;
  const THttpUrl url = ParseHttpUrl(Url);
  if (!url.Ok) {
    reasons.emplace_back("http:// 또는 https:// 로 시작하는 완전한 주소가 아닙니다");
    return reasons;
  }
  if (!url.UserInfo.empty()) reasons.emplace_back("주소에 사용자 이름이나 비밀번호가 있으면 워드프레스가 받지 않습니다");
  if (url.Port != 80 && url.Port != 443 && url.Port != 8080)
    reasons.emplace_back("워드프레스는 80, 443, 8080 포트에서만 파일을 받습니다 (포트 " + std::to_string(url.Port) + ")");
  const std::string host = LowerAscii(url.Host);
  int ip[4] = {};
  if (url.Ipv6Literal) {
    reasons.emplace_back("워드프레스는 IPv6 주소에서 파일을 받지 않습니다 (" + url.Host + ")");
  } else if (host == "localhost" || host.ends_with(".localhost")) {
    reasons.emplace_back("localhost 는 워드프레스 서버 자신입니다: 이 컴퓨터의 외부 주소를 쓰세요");
  } else if (ParseIpv4(host, ip)) {
    const bool loopback = ip[0] == 127;
    const bool privateNet = ip[0] == 10 || ip[0] == 0 || (ip[0] == 172 && ip[1] >= 16 && ip[1] <= 31) ||
                            (ip[0] == 192 && ip[1] == 168);
    if (loopback)
      reasons.emplace_back("루프백 주소 (" + url.Host + ") 에서는 워드프레스가 파일을 받지 않습니다");
    else if (privateNet)
      reasons.emplace_back("사설망 주소 (" + url.Host + ") 에서는 워드프레스가 파일을 받지 않습니다");
  }
  return reasons;
}

namespace {

// The query goes before the last "/" is sought, so "/a.jpg?f=/b.png" gives "jpg". A name without a
// dot gives an empty extension, which matches no list.
std::string UrlExtension(std::string_view Url) {
  std::string_view path = Url;
  if (const size_t end = path.find_first_of("?#"); end != std::string_view::npos) path = path.substr(0, end);
  const size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string() : LowerAscii(name.substr(dot + 1));
}

}  // namespace

bool HasAllowedAttachmentExtension(std::string_view Url) {
  const std::string extension = UrlExtension(Url);
  return HasAllowedPictureExtension(Url) || extension == "mp4" || extension == "m4v" || extension == "vtt";
}

bool HasAllowedPictureExtension(std::string_view Url) {
  const std::string extension = UrlExtension(Url);
  for (const auto allowed : PictureExtensions)
    if (extension == allowed) return true;
  return false;
}

std::vector<std::string> MediaUrlWarnings(std::string_view MediaUrl) {
  if (MediaUrl == MediaUrlOriginal) return {};
  std::string url(MediaUrl);
  while (!url.empty() && url.back() == '/') url.pop_back();
  return AttachmentUrlRefusals(url + "/media/");
}

}  // namespace tavrin
