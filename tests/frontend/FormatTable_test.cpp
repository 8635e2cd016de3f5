/*
 * Checks the table of backup formats against a hand-written copy, entry by entry, and then the two
 * lookups that turn a format name or a flavour name into a pointer to one of its entries.
 */
#include "frontend/FormatTable.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

TEST(FormatTable, HoldsTheWindowsChoicesInOrderWithTheCommandLinesNames) {
  struct Expected {
    std::string_view Name, FlavourName, Caption;
    TBackupFormat Format;
    TMarkdownFlavour Flavour;
  };
  const Expected expected[] = {
      {"ttxml", "", "태터툴즈 백업파일 (Textcube)", TBackupFormat::Tattertools, TMarkdownFlavour::Hugo},
      {"wxr", "", "워드프레스 (WordPress WXR)", TBackupFormat::WordPress, TMarkdownFlavour::Hugo},
      {"markdown", "hugo", "Markdown 폴더 (Hugo)", TBackupFormat::Markdown, TMarkdownFlavour::Hugo},
      {"markdown", "jekyll", "Markdown 폴더 (Jekyll)", TBackupFormat::Markdown, TMarkdownFlavour::Jekyll},
  };
  // Fatal on purpose: the loop indexes both tables by the same i, so unequal lengths must stop the
  // test here.
  ASSERT_EQ(Formats().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const TFormatEntry& entry = Formats()[i];
    EXPECT_EQ(entry.Name, expected[i].Name);
    EXPECT_EQ(entry.FlavourName, expected[i].FlavourName);
    EXPECT_EQ(entry.Caption, expected[i].Caption);
    EXPECT_EQ(entry.Format, expected[i].Format);
    EXPECT_EQ(entry.Flavour, expected[i].Flavour);
  }
}

TEST(FormatTable, NamesFindTheirEntryAndAMarkdownFolderIsLaidOutForHugoUnlessTold) {
  // Pointers are compared, so a lookup has to return the table's own entry. Two entries are named
  // "markdown" and the Hugo one at index 2 must win; "WXR" finds nothing because case counts.
  const std::pair<std::string_view, const TFormatEntry*> formats[] = {
      {"ttxml", &FormatTable[0]}, {"wxr", &FormatTable[1]}, {"markdown", &FormatTable[2]},
      {"hugo", nullptr},          {"WXR", nullptr},         {"", nullptr}};
  for (const auto& [name, entry] : formats) EXPECT_EQ(FindFormatByName(name), entry) << name;
  // The empty name must find nothing, although the first two entries have an empty flavour name.
  const std::pair<std::string_view, const TFormatEntry*> flavours[] = {
      {"hugo", &FormatTable[2]}, {"jekyll", &FormatTable[3]}, {"markdown", nullptr}, {"", nullptr}};
  for (const auto& [name, entry] : flavours) EXPECT_EQ(FindFlavourByName(name), entry) << name;
}

}  // namespace
}  // namespace tavrin
