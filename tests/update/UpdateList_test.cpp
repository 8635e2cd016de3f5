/*
 * Tests how the text of an update list becomes entries and how the names in it are judged.
 * ParseUpdateList takes the whole text, drops the lines that do not fit and goes on with the next;
 * the tables pin down which lines those are and what the kept fields hold. IsInstallableName and
 * IsNameInsideFolder are tried on bare names, apart from the parser, and the first accepts less
 * than the second. The tests share no state, so one can be changed without touching the others.
 */
#include "update/UpdateList.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tavrin {
namespace {

// Flattens an entry to name, version and address so that a case can compare whole results with ==.
// Size and Downgrade are left out: a change to those shows in the two tests that follow, not here.
std::vector<std::vector<std::string>> Fields(std::string_view Text) {
  std::vector<std::vector<std::string>> result;
  for (const auto& entry : ParseUpdateList(Text)) result.push_back({entry.Name, entry.Version, entry.Url});
  return result;
}

// A line that does not fit vanishes without ending the parse, which is why many bad lines here
// have a good one after them.
TEST(UpdateList, EntriesAreLinesOfExactlyThreeFieldsTakenAsWritten) {
  using Rows = std::vector<std::vector<std::string>>;
  const struct {
    const char* Name;
    std::string Text;
    Rows Expected;
  } cases[] = {
      {"comments and empty lines only", "# tavrin\r\n\r\n#a,b,c\n\n\r", {}},
      {"one entry", "tavrin,1.0.6.0,http://h/t", {{"tavrin", "1.0.6.0", "http://h/t"}}},
      {"the three line ends", "a,1,u\r\nb,2,v\rc,3,w\nd,4,x\r\n",
       {{"a", "1", "u"}, {"b", "2", "v"}, {"c", "3", "w"}, {"d", "4", "x"}}},
      {"CR CR is two line ends", "a,1,u\r\rb,2,v", {{"a", "1", "u"}, {"b", "2", "v"}}},
      {"four fields", "a,1,u,extra\nb,2,v", {{"b", "2", "v"}}},
      {"a fourth field must be exactly \"downgrade\"", "a,1,u,Downgrade\nb,2,v,downgrade \nc,3,w,downgrade,",
       {{"c", "3", "w"}}},
      {"blanks around commas stay", "a , 1.0.6.0 ,u", {{"a ", " 1.0.6.0 ", "u"}}},
      {"a trailing comma after two fields", "a,1,\nb,2,v", {{"b", "2", "v"}}},
      {"a trailing comma after three fields is no fourth field", "a,1,u,", {{"a", "1", "u"}}},
      {"empty fields between commas count", "a,,u\n,,\n,,,", {{"a", "", "u"}, {"", "", ""}}},
      {"a comment needs its # first", " #a,1,u\n#b,2,v", {{" #a", "1", "u"}}},
      {"CP949 bytes stay bytes", "\xc5\xb8\xba\xea\xb8\xb0.txt,1,u", {{"\xc5\xb8\xba\xea\xb8\xb0.txt", "1", "u"}}},
      {"tab and blank lines are lines too", "\t\n \na,1,u", {{"a", "1", "u"}}},
  };
  // A comma at the end of a line closes a field and opens no new one. So ",," holds two empty
  // fields and is dropped, ",,," holds three and is kept, and "c,3,w,downgrade," still ends with
  // the marker.
  for (const auto& c : cases) EXPECT_EQ(Fields(c.Text), c.Expected) << c.Name;
}

TEST(UpdateList, OnlyAMarkedEntryIsADowngrade) {
  // The marker belongs to its own line; the second entry must not inherit it from the first.
  const auto entries = ParseUpdateList("a,1.0.4.0,u,downgrade\r\nb,1.0.4.0,v\r\n");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Name, "a");
  EXPECT_EQ(entries[0].Url, "u");
  EXPECT_TRUE(entries[0].Downgrade);
  EXPECT_FALSE(entries[1].Downgrade);
}

// The options may come in either order, each at most once, and one bad option drops the whole
// entry instead of being ignored. Digits are read as decimal, so 007 is 7. The longer row of nines
// is above the largest int64_t, 9223372036854775807, and has to be refused rather than wrapped;
// the shorter one fits.
TEST(UpdateList, AListedSizeIsPlainDigitsGivenOnceBesideAnOptionalDowngrade) {
  const struct {
    const char* Line;
    // When false, the line must yield no entry and the two expected values below are not looked
    // at.
    bool Taken;
    std::optional<int64_t> Size;
    bool Downgrade;
  } cases[] = {
      {"a,1,u", true, std::nullopt, false},
      {"a,1,u,size=10", true, 10, false},
      {"a,1,u,size=0", true, 0, false},
      {"a,1,u,size=007", true, 7, false},
      {"a,1,u,size=999999999999999999", true, 999999999999999999, false},
      {"a,1,u,downgrade,size=5", true, 5, true},
      {"a,1,u,size=5,downgrade", true, 5, true},
      {"a,1,u,size=5,", true, 5, false},
      {"a,1,u,size=", false, std::nullopt, false},
      {"a,1,u,size=+5", false, std::nullopt, false},
      {"a,1,u,size=-5", false, std::nullopt, false},
      {"a,1,u,size= 5", false, std::nullopt, false},
      {"a,1,u,size=5 ", false, std::nullopt, false},
      {"a,1,u,size=0x10", false, std::nullopt, false},
      {"a,1,u,Size=5", false, std::nullopt, false},
      {"a,1,u,size=9999999999999999999", false, std::nullopt, false},
      {"a,1,u,size=1,size=1", false, std::nullopt, false},
      {"a,1,u,downgrade,downgrade", false, std::nullopt, false},
      {"a,1,u,size=1,downgrade,extra", false, std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Line);
    // The good line after the tested one shows that a refusal costs no more than its own line, and
    // that a size does not leak into the next entry.
    const auto entries = ParseUpdateList(std::string(c.Line) + "\r\nnext,2,v\r\n");
    ASSERT_EQ(entries.size(), c.Taken ? 2u : 1u);
    EXPECT_EQ(entries.back().Name, "next");
    EXPECT_FALSE(entries.back().Size.has_value());
    if (!c.Taken) continue;
    EXPECT_EQ(entries[0].Name, "a");
    EXPECT_EQ(entries[0].Version, "1");
    EXPECT_EQ(entries[0].Url, "u");
    EXPECT_EQ(entries[0].Size, c.Size);
    EXPECT_EQ(entries[0].Downgrade, c.Downgrade);
  }
}

// Stricter than the check in the next test: a name with a separator is refused even where it would
// resolve into the folder, as "./tavrin" does. Two dots at the start of a longer name are just
// part of the name.
TEST(UpdateList, OnlyFilesDirectlyInTheFolderCanBeInstalled) {
  const struct {
    const char* Name;
    bool Installable;
  } cases[] = {
      {"tavrin", true}, {"update", true},   {"..tavrin", true}, {"lib/libx.so", false}, {"lib\\x.dll", false},
      {"./tavrin", false}, {"a/../tavrin", false}, {"../tavrin", false}, {"", false},  {".", false},
      {"..", false},    {"C:tavrin", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsInstallableName(c.Name), c.Installable) << c.Name;
}

// The function gets a name and no folder, so it has to judge by the text, with slash and backslash
// both as separators. "a/b/../../tavrin" goes down two steps and up two and is inside;
// "a/../../tavrin" climbs one step too far. A name that ends on the folder itself, such as "a/..",
// is refused as well.
TEST(UpdateList, NamesOutsideTheProgramFolderAreRefused) {
  const struct {
    const char* Name;
    bool Inside;
  } cases[] = {
      {"tavrin", true},
      {"update", true},
      {"lib/libx.so", true},
      {"lib\\x.dll", true},
      {"./tavrin", true},
      {"a/../tavrin", true},
      {"a/b/../../tavrin", true},
      {"..tavrin", true},  // a name, not a climb
      {"", false},
      {"../tavrin", false},
      {"..\\tavrin", false},
      {"a/../../tavrin", false},
      {"a/..", false},
      {"..", false},
      {".", false},
      {"/etc/passwd", false},
      {"\\Windows\\x.dll", false},
      {"\\\\server\\share\\x", false},
      {"//server/share/x", false},
      {"C:\\tavrin.exe", false},
      {"C:tavrin.exe", false},
      {"a:b", false},
      {"lib/", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsNameInsideFolder(c.Name), c.Inside) << c.Name;
  // The length of 10 keeps the NUL and the climb behind it in the string. Built from the literal
  // alone, it would end after "x" and test nothing.
  EXPECT_FALSE(IsNameInsideFolder(std::string("x\0/../../y", 10)));
}

}  // namespace
}  // namespace tavrin
