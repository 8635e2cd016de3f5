/*
 * Checks, table by table, the rules by which a listed update is accepted. Version texts are parsed
 * into four numbers, an installed and a listed version are compared to tell a downgrade, and a
 * comment is matched against the TUpdateEntry it is meant for. The functions are called directly
 * with plain values, so no server or file is involved.
 */
#include "update/UpdateAcceptance.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

// Exactly four runs of digits with single dots between them and nothing around them. Leading zeros
// are accepted, so "007" is 7. 4294967295 is the largest 32-bit number, and one more is refused
// instead of wrapping to 0.
TEST(UpdateAcceptance, VersionsAreFourPlainNumbers) {
  const struct {
    const char* Text;
    std::optional<TVersionNumbers> Expected;
  } cases[] = {
      {"1.0.6.0", TVersionNumbers{1, 0, 6, 0}},
      {"0.0.0.0", TVersionNumbers{0, 0, 0, 0}},
      {"10.200.3000.4294967295", TVersionNumbers{10, 200, 3000, 4294967295u}},
      {"007.0.0.1", TVersionNumbers{7, 0, 0, 1}},
      {"", std::nullopt},
      {"1.0.6", std::nullopt},
      {"1.0.6.0.1", std::nullopt},
      {"1.0.6.0 ", std::nullopt},
      {" 1.0.6.0", std::nullopt},
      {"1.0.+6.0", std::nullopt},
      {"1.0.-6.0", std::nullopt},
      {"1..6.0", std::nullopt},
      {"1.0.6.", std::nullopt},
      {"v1.0.6.0", std::nullopt},
      {"1.0.6.4294967296", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseVersionText(c.Text), c.Expected) << c.Text;
}

TEST(UpdateAcceptance, ADowngradeIsAnOlderVersionThanTheInstalledOne) {
  const struct {
    const char* Installed;
    const char* Listed;
    bool Downgrade;
  } cases[] = {
      {"1.0.5.0", "1.0.4.0", true},   {"1.0.5.0", "1.0.5.0", false}, {"1.0.5.0", "1.0.6.0", false},
      {"1.0.9.0", "1.0.10.0", false}, {"1.0.10.0", "1.0.9.0", true}, {"2.0.0.0", "1.9.9.9", true},
      {"", "0.0.0.1", false},         {"", "1.0.0.0", false},         {"garbage", "1.0.0.0", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsDowngrade(c.Installed, c.Listed), c.Downgrade) << c.Installed << " " << c.Listed;
}

TEST(UpdateAcceptance, TheCommentMustNameTheEntrysFileAndVersion) {
  const TUpdateEntry tavrin{"tavrin", "1.0.5.1", "http://h/t", false, std::nullopt};
  const struct {
    const char* Comment;
    bool Downgrade;
    bool Accepted;
  } cases[] = {
      {"file:tavrin version:1.0.5.1", false, true},
      {"timestamp:1700000000\tfile:tavrin\tversion:1.0.5.1\thashed", false, true},
      {"  version:1.0.5.1   file:tavrin  ", false, true},
      {"file:tavrin version:1.0.5.1 downgrade", true, true},
      {"file:tavrin version:1.0.5.1 downgrade", false, true},
      {"file:tavrin version:1.0.5.1", true, false},
      {"file:tavrin version:1.0.5.1 downgrade:no", true, false},
      {"file:update version:1.0.5.1", false, false},
      {"file:tavrin version:1.0.5.0", false, false},
      {"file:tavrin", false, false},
      {"version:1.0.5.1", false, false},
      {"timestamp:0\tfile:tavrin", false, false},
      {"file:tavrin.exe version:1.0.5.1", false, false},
      {"file:tavrin version:1.0.5.10", false, false},
      {"file:tavrin version:1.0.5.1 file:update", false, false},
      {"file:update file:tavrin version:1.0.5.1", false, false},
      {"file:tavrin version:1.0.5.1 version:1.0.4.0", false, false},
      {"xfile:tavrin version:1.0.5.1", false, false},
      {"", false, false},
  };
  for (const auto& c : cases) EXPECT_EQ(CommentNamesEntry(c.Comment, tavrin, c.Downgrade), c.Accepted) << c.Comment;
}

}  // namespace
}  // namespace tavrin
