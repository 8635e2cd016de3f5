/*
 * Checks the markers that hold a picture's place in HTML until its final form is known. A marker
 * is made from an index; one function then swaps every marker of a single index, and another walks
 * the text once and asks a callback for the form of each marker it meets. Both rely on markers
 * that ordinary text cannot contain and that do not run into each other.
 */
#include "support/PictureMarker.h"

#include <gtest/gtest.h>

#include <vector>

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
    // The index whose markers are swapped; markers of other indexes must come through byte for
    // byte.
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
  // The search has to go on behind the inserted form. Starting over would find the marker inside
  // it again and never end.
  ReplacePictureMarker(html, 0, "[" + PictureMarker(0) + "]");
  EXPECT_EQ(html, "[" + PictureMarker(0) + "]");
}

TEST(PictureMarker, OnePassReplacesEachMarkerByItsIndexInTheOrderTheyStand) {
  struct Case {
    const char* Label;
    std::string Html;
    std::string Want;
    // The indexes the callback must be asked for, in text order and not sorted: markers 12 and 3
    // give {12, 3}.
    std::vector<size_t> Asked;
  };
  // In the last row only the complete marker is replaced. The text with x for a number and the one
  // cut off before its closing byte stay as they are.
  const Case cases[] = {
      {"in order", "a" + PictureMarker(0) + "b" + PictureMarker(1) + "c", "a<0>b<1>c", {0, 1}},
      {"as they stand", PictureMarker(12) + PictureMarker(3), "<12><3>", {12, 3}},
      {"none", "no marker", "no marker", {}},
      {"a lone edge byte", "\xFFpicture x\xFF" + PictureMarker(0) + "\xFFpicture 1", "\xFFpicture x\xFF<0>\xFFpicture 1",
       {0}},
  };
  for (const auto& c : cases) {
    std::vector<size_t> asked;
    const std::string html = ReplacePictureMarkers(c.Html, [&](size_t Index) {
      asked.push_back(Index);
      return "<" + std::to_string(Index) + ">";
    });
    EXPECT_EQ(html, c.Want) << c.Label;
    EXPECT_EQ(asked, c.Asked) << c.Label;
  }
}

}  // namespace
}  // namespace tavrin
