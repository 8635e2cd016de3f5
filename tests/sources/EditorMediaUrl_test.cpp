// The addresses pictures and videos are kept under.
#include "sources/navernow/EditorMediaUrl.h"

#include <gtest/gtest.h>

#include <utility>

#include "tests/helpers/EditorMarkup.h"

namespace tavrin {
namespace {

using namespace test;

TEST(EditorMediaUrl, OriginalAddressDropsOnlyTheSitesSizeParameter) {
  const std::pair<const char*, const char*> cases[] = {
      {"https://postfiles.pstatic.net/a.jpg?type=w80_blur", "https://postfiles.pstatic.net/a.jpg"},
      {"https://postfiles.pstatic.net/a.jpg?x=1&type=w773&y=2", "https://postfiles.pstatic.net/a.jpg?x=1&y=2"},
      {"https://postfiles.pstatic.net/a.jpg?", "https://postfiles.pstatic.net/a.jpg"},
      {"https://postfiles.pstatic.net/a.jpg", "https://postfiles.pstatic.net/a.jpg"},
      {"https://foreign.example/a.jpg?type=w80_blur", "https://foreign.example/a.jpg?type=w80_blur"},
      {"  https://postfiles.pstatic.net/a.jpg?type=1 ", "https://postfiles.pstatic.net/a.jpg"},
      // An outside link's thumbnail wraps a sized copy of a site picture: the original is that picture's.
      {"https://dthumb-phinf.pstatic.net/?src=%22https%3A%2F%2Fpostfiles.pstatic.net%2Fa%2Fb.jpg%3Ftype%3Dw773%22&type=ff500_300",
       "https://postfiles.pstatic.net/a/b.jpg"},
      {"https://dthumb-phinf.pstatic.net/?type=f1&src=https%3A%2F%2Fblogfiles.pstatic.net%2Fc.png",
       "https://blogfiles.pstatic.net/c.png"},
      // Wrapping a picture of another host, the thumbnail is the copy the site keeps.
      {"https://dthumb-phinf.pstatic.net/?src=%22https%3A%2F%2Fcdn.example%2Fx.png%22&type=f560_336",
       "https://dthumb-phinf.pstatic.net/?src=%22https%3A%2F%2Fcdn.example%2Fx.png%22"},
      // What it wraps must be a web address.
      {"https://dthumb-phinf.pstatic.net/?src=javascript:alert(1)//x.pstatic.net/&type=f1",
       "https://dthumb-phinf.pstatic.net/?src=javascript:alert(1)//x.pstatic.net/"},
      {"https://dthumb-phinf.pstatic.net/?src=%22https%3A%2F%2Fdthumb-phinf.pstatic.net%2F%3Fsrc%3Dx%22",
       "https://dthumb-phinf.pstatic.net/?src=%22https%3A%2F%2Fdthumb-phinf.pstatic.net%2F%3Fsrc%3Dx%22"},
  };
  for (const auto& [url, want] : cases) EXPECT_EQ(OriginalPictureUrl(url, EditorContext()), want) << url;
}

TEST(EditorMediaUrl, AVideoPageIsWhereAReaderWatchesIt) {
  const std::pair<const char*, const char*> cases[] = {
      {"https://www.youtube.com/embed/ONgTOpoEjlY?wmode=transparent", "https://www.youtube.com/watch?v=ONgTOpoEjlY"},
      {"http://youtube.com/embed/a-b_c", "https://www.youtube.com/watch?v=a-b_c"},
      {"https://www.youtube-nocookie.com/embed/XyZ/", "https://www.youtube.com/watch?v=XyZ"},
      {"https://www.youtube.com/embed/", "https://www.youtube.com/embed/"},
      {"https://www.youtube.com/watch?v=abc", "https://www.youtube.com/watch?v=abc"},
      {"https://evil.example/?u=https://www.youtube.com/embed/abc", "https://evil.example/?u=https://www.youtube.com/embed/abc"},
      {"https://tv.naver.com/embed/123", "https://tv.naver.com/embed/123"},
  };
  for (const auto& [url, want] : cases) EXPECT_EQ(VideoPageUrl(url), want) << url;
}

}  // namespace
}  // namespace tavrin
