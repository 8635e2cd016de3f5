// Marks the site's own pictures in a post body for download, and reduces every
// other picture tag to its URL.
#include "sources/Tblogbase.h"
#include "support/Ufunction.h"
#include "support/Umatch.h"

namespace tavrin {

bool Tblogbase::IsImageUrl(std::string_view Url) const {
  for (const auto& mask : ImageMasks)
    if (IsMatch(mask, Url)) return true;
  return false;
}

void Tblogbase::ConvertImages(Tarticle& Article) const {
  if (!WithImages) return;
  const std::string& content = Article.Content;
  const std::string lower = LowerAscii(content);
  constexpr std::string_view ImgTag = "<img";
  size_t tagStart = lower.find(ImgTag);
  if (tagStart == std::string::npos) return;

  std::string result;
  result.reserve(content.size());
  size_t in = 0;
  while (tagStart != std::string::npos) {
    result.append(content, in, tagStart - in);
    in = tagStart;
    const size_t tagEnd = content.find('>', tagStart);
    if (tagEnd == std::string::npos) break;  // a cut-off tag and all after it stay as they are
    const std::string url = GetImgSrc(std::string_view(content).substr(tagStart, tagEnd + 1 - tagStart));
    if (IsImageUrl(url)) {
      result += "[##_CC|";
      result += url;
      result += "|_##]";
    } else {
      result += "<img src=\"";
      result += url;
      result += "\" border=\"0\">";
    }
    in = tagEnd + 1;
    tagStart = lower.find(ImgTag, in);
  }
  result.append(content, in);
  Article.Content = std::move(result);
}

}  // namespace tavrin
