// Marks the site's own pictures in a post body for download, and reduces every
// other picture tag to its URL. Text of the page that looks like a marker is
// escaped first: a Tattertools importer would read it as one of its markers.
#include "sources/BlogSource.h"
#include "support/AsciiText.h"
#include "support/HtmlEntities.h"
#include "support/TextCut.h"
#include "support/PictureMarker.h"
#include "support/PostHtml.h"
#include "support/WildcardMatch.h"

namespace tavrin {

namespace {

bool IsAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (LowerByte(c) >= 'a' && LowerByte(c) <= 'f'); }

// True when Text[At] is an "&" that opens a character reference ("&name;", "&#123;",
// "&#x1F;"); such a reference stays, so a URL the page wrote escaped is kept as it was.
bool OpensReference(std::string_view Text, size_t At) {
  size_t i = At + 1;
  bool (*isDigit)(char) = IsAsciiAlnum;
  if (i < Text.size() && Text[i] == '#') {
    ++i;
    isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (i < Text.size() && LowerByte(Text[i]) == 'x') {
      ++i;
      isDigit = IsHexDigit;
    }
  } else if (i >= Text.size() || !((Text[i] >= 'a' && Text[i] <= 'z') || (Text[i] >= 'A' && Text[i] <= 'Z'))) {
    return false;
  }
  const size_t first = i;
  while (i < Text.size() && i - first < 32 && isDigit(Text[i])) ++i;
  return i > first && i < Text.size() && Text[i] == ';';
}

// The URL goes between double quotes: nothing in it may end the value or open a tag.
void AppendAttributeValue(std::string& Out, std::string_view Value) {
  for (size_t i = 0; i < Value.size(); ++i) {
    switch (Value[i]) {
      case '"': Out += "&quot;"; break;
      case '<': Out += "&lt;"; break;
      case '>': Out += "&gt;"; break;
      case '&': Out += OpensReference(Value, i) ? "&" : "&amp;"; break;
      default: Out += Value[i];
    }
  }
}

// "[##_" opens every marker a Tattertools importer knows, which would read such
// text as one; "&#95;" shows the same "_". Our own picture markers are safe from
// text without it, but it stays in every format's output so that backups stay
// byte for byte the same, and the store's entries can keep their marks.
void EscapeMarkerLookalikes(std::string& Content) {
  constexpr std::string_view Opening = "[##_";
  size_t at = Content.find(Opening);
  if (at == std::string::npos) return;
  std::string escaped;
  escaped.reserve(Content.size() + 16);
  size_t in = 0;
  for (; at != std::string::npos; at = Content.find(Opening, in)) {
    escaped.append(Content, in, at - in);
    escaped += "[##&#95;";
    in = at + Opening.size();
  }
  escaped.append(Content, in);
  Content = std::move(escaped);
}

}  // namespace

bool TBlogSource::IsImageUrl(std::string_view Url) const {
  for (const auto& mask : ImageMasks)
    if (IsMatch(mask, Url)) return true;
  return false;
}

void TBlogSource::ConvertImages(TSourcePost& Post) const {
  EscapeMarkerLookalikes(Post.Content);
  Post.PictureUrls.clear();
  Post.PictureTexts.clear();
  if (!WithImages) return;
  const std::string& content = Post.Content;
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
    const std::string_view tag = std::string_view(content).substr(tagStart, tagEnd + 1 - tagStart);
    const std::string url = GetImgSrc(tag);
    if (IsImageUrl(url)) {
      result += PictureMarker(Post.PictureUrls.size());
      Post.PictureUrls.push_back(url);
      // The text a picture stands for, as the clean-up writes it (a formula's LaTeX).
      const std::string text = DecodeHtmlEntities(GetBetweenNoCase(tag, " alt=\"", "\""));
      if (!text.empty()) {
        Post.PictureTexts.resize(Post.PictureUrls.size());
        Post.PictureTexts.back() = text;
      }
    } else {
      result += "<img src=\"";
      AppendAttributeValue(result, url);
      result += "\" border=\"0\">";
    }
    in = tagEnd + 1;
    tagStart = lower.find(ImgTag, in);
  }
  result.append(content, in);
  Post.Content = std::move(result);
  if (!Post.PictureTexts.empty()) Post.PictureTexts.resize(Post.PictureUrls.size());
}

}  // namespace tavrin
