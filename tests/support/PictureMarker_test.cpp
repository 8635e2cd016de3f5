#include "support/PictureMarker.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

TEST(PictureMarker, EachPlaceHasItsOwnMarkerThatNoTextCanHold) {
  EXPECT_NE(PictureMarker(0), PictureMarker(1));
  // One marker is never the start of another's: the 1st and the 10th stay apart.
  EXPECT_NE(PictureMarker(10).rfind(PictureMarker(1), 0), 0u);
  // A byte no UTF-8 text holds.
  EXPECT_NE(PictureMarker(0).find('\xFF'), std::string::npos);
}

TEST(PictureMarker, ReplacingPutsTheFormWhereverThatPicturesMarkerStands) {
  struct Case {
    const char* Label;
    std::string Html;
    size_t Index;
    std::string Want;
  };
  const Case cases[] = {
      {"one marker", "<p>" + PictureMarker(0) + "</p>", 0, "<p><img></p>"},
      {"twice", PictureMarker(2) + "," + PictureMarker(2), 2, "<img>,<img>"},
      {"another's stays", PictureMarker(1) + PictureMarker(10), 1, "<img>" + PictureMarker(10)},
      {"none", "no marker", 0, "no marker"},
  };
  for (const auto& c : cases) {
    std::string html = c.Html;
    ReplacePictureMarker(html, c.Index, "<img>");
    EXPECT_EQ(html, c.Want) << c.Label;
  }
  // A form that holds the marker itself is not replaced again.
  std::string html = PictureMarker(0);
  ReplacePictureMarker(html, 0, "[" + PictureMarker(0) + "]");
  EXPECT_EQ(html, "[" + PictureMarker(0) + "]");
}

}  // namespace
}  // namespace tavrin
