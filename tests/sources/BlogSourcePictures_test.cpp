#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "sources/BlogSource.h"
#include "support/PictureMarker.h"

namespace tavrin {
namespace {

class PictureSource : public TBlogSource {
public:
  PictureSource() {
    ImageMasks = {"http://*.pstatic.net/*", "http://blogfiles*.naver.net/*"};
    WithImages = true;
  }
  // The body ConvertImages makes of Content, each picture marker shown as
  // "{index:address}" with the address listed for it; each listed once, in order.
  std::string Converted(std::string Content) const {
    TSourcePost article;
    article.Content = std::move(Content);
    ConvertImages(article);
    size_t next = 0;
    const std::string shown = ReplacePictureMarkers(article.Content, [&](size_t Index) {
      EXPECT_EQ(Index, next++);
      return "{" + std::to_string(Index) + ":" + (Index < article.PictureUrls.size() ? article.PictureUrls[Index] : "?") + "}";
    });
    EXPECT_EQ(next, article.PictureUrls.size());
    return shown;
  }
};

struct UrlCase {
  const char* url;
  bool own;
};

TEST(IsImageUrl, MatchesTheWholeUrlAgainstAnyMaskIgnoringCase) {
  PictureSource source;
  const UrlCase cases[] = {
      {"http://blogfiles.pstatic.net/a/b.jpg", true},
      {"HTTP://BlogFiles3.Naver.NET/x.gif", true},
      {"http://blogfiles.naver.net/x.gif", true},
      {"http://pstatic.net/y", false},
      {"http://example.com/x.pstatic.net/y", true},  // a star spans the slashes too
      {"https://blogfiles.pstatic.net/a.jpg", false},
      {" http://blogfiles.pstatic.net/a.jpg", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(source.IsImageUrl(c.url), c.own) << c.url;
  source.ImageMasks.clear();
  EXPECT_FALSE(source.IsImageUrl("http://blogfiles.pstatic.net/a/b.jpg"));
  source.ImageMasks = {"*"};
  EXPECT_TRUE(source.IsImageUrl(""));  // an empty URL matches only a mask that allows it
}

struct BodyCase {
  const char* content;
  const char* expected;
};

TEST(ConvertImages, MarksSitePicturesAndStripsOtherPictureTags) {
  const BodyCase cases[] = {
      {"a<img src='http://x.pstatic.net/1.jpg' width=5>b", "a{0:http://x.pstatic.net/1.jpg}b"},
      {"<IMG SRC=\"http://x.pstatic.net/1.jpg\"><Img src=http://x.pstatic.net/2.jpg>",
       "{0:http://x.pstatic.net/1.jpg}{1:http://x.pstatic.net/2.jpg}"},
      {"<img src=\"http://other.com/p.png\" width=10 onload=\"x()\" alt='y'>",
       "<img src=\"http://other.com/p.png\" border=\"0\">"},
      {"<img src='http://x.pstatic.net/a.php?i=1&amp;j=2'>", "{0:http://x.pstatic.net/a.php?i=1&j=2}"},
      // The URL has "&" again; written back into the attribute it is escaped as it came.
      {"<img src='http://o.com/a?i=1&amp;j=2'>", "<img src=\"http://o.com/a?i=1&amp;j=2\" border=\"0\">"},
      {"<img alt=x>", "<img src=\"\" border=\"0\">"},
      {"<imgur class=a>", "<img src=\"\" border=\"0\">"},  // any tag name beginning with img
      {"<img alt='a>b' src='http://x.pstatic.net/1.jpg'>", "<img src=\"\" border=\"0\">b' src='http://x.pstatic.net/1.jpg'>"},
      // A tag runs to the first ">", also one of a later tag.
      {"1<img src=http://x.pstatic.net/1.jpg 2<img src=http://o.com/4>3",
       "1{0:http://x.pstatic.net/1.jpg}3"},
      // A tag cut off before its ">" ends the conversion.
      {"1<img src=http://x.pstatic.net/1.jpg>2<img src=http://x.pstatic.net/2.jpg 3<img src=http://o.com/4",
       "1{0:http://x.pstatic.net/1.jpg}2<img src=http://x.pstatic.net/2.jpg 3<img src=http://o.com/4"},
      {"<img src=http://x.pstatic.net/1.jpg", "<img src=http://x.pstatic.net/1.jpg"},
      {"no pictures <b>here</b>", "no pictures <b>here</b>"},
      {"", ""},
  };
  PictureSource source;
  for (const auto& c : cases) EXPECT_EQ(source.Converted(c.content), c.expected) << c.content;
}

TEST(ConvertImages, APlainTagsUrlCannotLeaveItsQuotes) {
  const BodyCase cases[] = {
      {"<img src='http://o.com/a.png\" onmouseenter=\"alert(1)'>",
       "<img src=\"http://o.com/a.png&quot; onmouseenter=&quot;alert(1)\" border=\"0\">"},
      {"<img src='http://o.com/<script' >", "<img src=\"http://o.com/&lt;script\" border=\"0\">"},
      {"<img src=x\"><script>alert(1)</script>", "<img src=\"x&quot;\" border=\"0\"><script>alert(1)</script>"},
      // References the page wrote stay; a bare "&" is escaped.
      {"<img src='http://o.com/?a=&quot;&#34;&#x22;&copy;'>",
       "<img src=\"http://o.com/?a=&quot;&#34;&#x22;&copy;\" border=\"0\">"},
      {"<img src='http://o.com/?a&b=1&#;&#x;&1;&'>",
       "<img src=\"http://o.com/?a&amp;b=1&amp;#;&amp;#x;&amp;1;&amp;\" border=\"0\">"},
      // A site picture's URL goes into the post's list, not into markup: it stays as it is.
      {"<img src='http://x.pstatic.net/a\"b.jpg'>", "{0:http://x.pstatic.net/a\"b.jpg}"},
  };
  PictureSource source;
  for (const auto& c : cases) EXPECT_EQ(source.Converted(c.content), c.expected) << c.content;
}

TEST(ConvertImages, LeavesTheBodyAloneWithoutPictures) {
  PictureSource source;
  source.WithImages = false;
  TSourcePost article;
  article.Content = "<IMG SRC='http://x.pstatic.net/1.jpg' width=5><img src=http://o.com/a onerror=x>";
  const std::string before = article.Content;
  source.ConvertImages(article);
  EXPECT_EQ(article.Content, before);
  EXPECT_TRUE(article.PictureUrls.empty());
}

TEST(ConvertImages, TextThatLooksLikeAMarkerStaysText) {
  const struct {
    const char* Label;
    bool WithImages;
    std::string Content;
    std::string Expected;
  } cases[] = {
      {"an attachment marker", true, "a [##_1C|abc.jpg|width=\"1\"|_##] b", "a [##&#95;1C|abc.jpg|width=\"1\"|_##] b"},
      {"without pictures too", false, "[##_1C|abc.jpg||_##]", "[##&#95;1C|abc.jpg||_##]"},
      {"an image marker the page wrote", true, "[##_CC|http://x.pstatic.net/1.jpg|_##]",
       "[##&#95;CC|http://x.pstatic.net/1.jpg|_##]"},
      {"several, beside a real picture", true, "[##_[##_<img src=\"http://x.pstatic.net/1.jpg\">[##_",
       "[##&#95;[##&#95;{0:http://x.pstatic.net/1.jpg}[##&#95;"},
      {"near misses stay", true, "[## _1C| [#_1C| ##_1C|", "[## _1C| [#_1C| ##_1C|"},
  };
  for (const auto& c : cases) {
    PictureSource source;
    source.WithImages = c.WithImages;
    EXPECT_EQ(source.Converted(c.Content), c.Expected) << c.Label;
  }
}

}  // namespace
}  // namespace tavrin
