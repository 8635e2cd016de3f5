#include "platform/Endpoints.h"
#include "platform/Utf8Path.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
namespace tavrin {

namespace {

std::string EnvOr(const char* Name, std::string_view Default) {
  const char* value = std::getenv(Name);
  return value != nullptr && *value != '\0' ? std::string(value) : std::string(Default);
}

// An empty path becomes "/", the root folder, so callers test for empty first where that matters.
std::string WithSlash(std::string Path) {
  if (Path.empty() || Path.back() != '/') Path += '/';
  return Path;
}

std::string HostPart(std::string_view Base) {
  const auto scheme = Base.find("://");
  return std::string(scheme == std::string_view::npos ? Base : Base.substr(scheme + 3));
}

// Empty pieces are dropped: "a;;b;" gives "a" and "b".
std::vector<std::string> SplitMasks(const std::string& Masks) {
  std::vector<std::string> result;
  std::string_view rest = Masks;
  while (!rest.empty()) {
    const auto cut = rest.find(';');
    const auto mask = rest.substr(0, cut);
    if (!mask.empty()) result.emplace_back(mask);
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
  return result;
}

}  // namespace

std::string ProgramFolder() {
  const std::string file = ProgramFile();
  if (file.empty()) {
    std::error_code ec;
    return WithSlash(Utf8Text(std::filesystem::current_path(ec)));
  }
  return WithSlash(Utf8Text(Utf8Path(file).parent_path()));
}

std::string ChooseAppPath(const TAppPathFacts& Facts) {
  if (!Facts.HomeVariable.empty()) return WithSlash(Facts.HomeVariable);
  if (Facts.Portable) return WithSlash(Facts.ProgramFolder);
  if (!Facts.LocalAppData.empty()) return WithSlash(Facts.LocalAppData) + "Tavrin/";
  // Relative values are to be ignored, as the XDG base directory rules say.
  if (Facts.XdgDataHome.starts_with('/')) return WithSlash(Facts.XdgDataHome) + "tavrin/";
  if (!Facts.UserHome.empty()) return WithSlash(Facts.UserHome) + ".local/share/tavrin/";
  return WithSlash(Facts.ProgramFolder);
}

std::string NaverBlogBase() { return EnvOr("TAVRIN_NAVER_BLOG_BASE", "http://blog.naver.com"); }

std::vector<std::string> NaverImageMasks() {
  // A set variable replaces the whole list; it does not add to these masks.
  return SplitMasks(
      EnvOr("TAVRIN_NAVER_IMAGE_MASKS", "http://blogfiles*.naver.net/*;http://blogimgs.naver.net/*"));
}

std::string NaverNowBlogBase() { return EnvOr("TAVRIN_NAVERNOW_BLOG_BASE", "https://blog.naver.com"); }

std::string NaverNowMobileBase() { return EnvOr("TAVRIN_NAVERNOW_MOBILE_BASE", "https://m.blog.naver.com"); }

std::string NaverNowVideoPlayBase() {
  return EnvOr("TAVRIN_NAVERNOW_VIDEO_PLAY_BASE", "https://apis.naver.com/rmcnmv/rmcnmv/vod/play/v2.0");
}
std::vector<std::string> NaverNowLoginOrigins() { return SplitMasks(EnvOr("TAVRIN_NAVERNOW_LOGIN_ORIGINS", "")); }
std::string NaverNowCommentBase() { return EnvOr("TAVRIN_NAVERNOW_COMMENT_BASE", "https://apis.naver.com"); }

// Post pictures, originals and old files, mobile copies, stickers, link-card thumbnails.
std::vector<std::string> NaverNowImageMasks() {
  return SplitMasks(EnvOr("TAVRIN_NAVERNOW_IMAGE_MASKS",
                          "https://postfiles.pstatic.net/*;https://blogfiles.pstatic.net/*;"
                          "https://mblogthumb-phinf.pstatic.net/*;https://storep-phinf.pstatic.net/*;"
                          "https://dthumb-phinf.pstatic.net/*;http://postfiles.pstatic.net/*;"
                          "http://blogfiles.pstatic.net/*;http://mblogthumb-phinf.pstatic.net/*;"
                          "http://storep-phinf.pstatic.net/*;http://dthumb-phinf.pstatic.net/*"));
}

std::string DaumBlogBase() { return EnvOr("TAVRIN_DAUM_BLOG_BASE", "http://blog.daum.net"); }

std::vector<std::string> DaumImageMasks() {
  // The masks follow the configured base, so changing the server moves them too. The default gives
  // "*blog.daum.net/image*", whose leading star covers the scheme and anything before the host.
  const std::string host = HostPart(DaumBlogBase());
  return {"*" + host + "/image*", "*" + host + "/upload_control/download.blog*"};
}

std::string UpdateServerBase() {
  return EnvOr("TAVRIN_UPDATE_SERVER_BASE", "http://www.tavrin.co.kr");
}

std::string UpdatePublicKey() {
  return EnvOr("TAVRIN_UPDATE_PUBLIC_KEY", "RWRA2tHSGpFP8TRPOdRk57sJEZr5m98bdIeg3uSKqDLUql7it0bOprHe");
}

std::string HomePageUrl() { return EnvOr("TAVRIN_HOME_PAGE_URL", "http://www.tavrin.co.kr"); }

}  // namespace tavrin
