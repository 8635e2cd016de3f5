// Picture marking on any body, against the plain remaining-text loop.
#include <fuzzer/FuzzedDataProvider.h>

#include <regex>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "sources/BlogSource.h"
#include "support/AsciiText.h"
#include "support/PictureMarker.h"
#include "support/PostHtml.h"

using namespace tavrin;

namespace {

class PictureSource : public TBlogSource {
public:
  PictureSource() { ImageMasks = {"http://*.pstatic.net/*", "*.gif", "http://[a-c]?.example/*"}; }
};

// The URL as it must stand between the plain tag's double quotes.
std::string Quoted(const std::string& Url) {
  static const std::regex reference("^&(#[0-9]{1,32}|#[xX][0-9A-Fa-f]{1,32}|[A-Za-z][A-Za-z0-9]{0,31});");
  std::string out;
  for (size_t i = 0; i < Url.size(); ++i) {
    const char c = Url[i];
    if (c == '"') out += "&quot;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&' && !std::regex_search(Url.substr(i, 40), reference)) out += "&amp;";
    else out += c;
  }
  return out;
}

// Cuts each tag off the front of the remaining text, as a reader would,
// listing the site pictures' addresses in Urls.
std::string PlainConvert(const PictureSource& Source, std::string Rest, std::vector<std::string>& Urls) {
  std::string result;
  size_t at;
  while ((at = LowerAscii(Rest).find("<img")) != std::string::npos) {
    result += Rest.substr(0, at);
    Rest.erase(0, at);
    const size_t close = Rest.find('>');
    if (close == std::string::npos) break;
    const std::string url = GetImgSrc(Rest.substr(0, close + 1));
    Rest.erase(0, close + 1);
    if (Source.IsImageUrl(url)) {
      result += PictureMarker(Urls.size());
      Urls.push_back(url);
    } else {
      result += "<img src=\"" + Quoted(url) + "\" border=\"0\">";
    }
  }
  return result + Rest;
}

// Openings of a Tattertools importer's markers that came with the page, escaped as every output has them.
std::string PlainEscaped(std::string Text) {
  for (size_t at = Text.find("[##_"); at != std::string::npos; at = Text.find("[##_", at + 1))
    Text.replace(at, 4, "[##&#95;");
  return Text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static PictureSource source;
  FuzzedDataProvider input(Data, Size);
  source.WithImages = input.ConsumeBool();
  TSourcePost article;
  article.Content = input.ConsumeRemainingBytesAsString();
  const std::string body = PlainEscaped(article.Content);
  source.ConvertImages(article);
  if (!source.WithImages || LowerAscii(body).find("<img") == std::string::npos) FUZZ_CHECK(article.Content == body);
  if (!source.WithImages) FUZZ_CHECK(article.PictureUrls.empty());
  if (source.WithImages && body.size() <= 4096) {
    std::vector<std::string> urls;
    FUZZ_CHECK(article.Content == PlainConvert(source, body, urls));
    FUZZ_CHECK(article.PictureUrls == urls);
  }
  return 0;
}
