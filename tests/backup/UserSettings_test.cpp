/*
 * Drives TUserSettings through real config.ini files in a temporary home and checks the five
 * boolean settings it holds. Loading is tried with a missing file, odd values and foreign
 * sections; saving is compared byte for byte, both for a new file and for one that already has
 * other content. The settings are copied into one Flags value, so that a single comparison covers
 * all five and a failure in one field cannot hide.
 */
#include "backup/UserSettings.h"

#include <gtest/gtest.h>

#include "platform/FileStream.h"
#include "tests/helpers/TestHome.h"

namespace tavrin {
namespace {

struct Flags {
  bool DeleteFileOnCancel, AlertOnStart, PostDateFixToday, WithImages;
  // The default lets the four-value expectations below mean that comments are on, which is what
  // loading gives when c_withcomment is absent.
  bool WithComments = true;
  bool operator==(const Flags&) const = default;
};

Flags Read(const TUserSettings& Config) {
  return {Config.DeleteFileOnCancel, Config.AlertOnStart, Config.PostDateFixToday, Config.WithImages, Config.WithComments};
}

TEST(Config, StartsAllFalseAndLoadsDefaultsForMissingKeys) {
  test::TestHome home;
  TUserSettings config;
  EXPECT_EQ(Read(config), (Flags{false, false, false, false, false}));
  config.LoadFromFile(home.Str() + "config.ini");
  EXPECT_EQ(Read(config), (Flags{true, true, false, true}));
  EXPECT_FALSE(std::filesystem::exists(home.Path() / "config.ini"));
}

TEST(Config, ReadsWholeNumbersAndFallsBackForAnythingElse) {
  // Non-zero whole numbers read as true, so 2 and -1 both switch a flag on. Empty or non-numeric
  // values give that key's default: yes for c_postdatefixtoday yields false. Section and key names
  // match in either case, and the key under [Other] has no effect.
  const std::pair<const char*, Flags> cases[] = {
      {"[Config]\r\nc_deletefilecancel=0\r\nc_alertstart=2\r\nc_postdatefixtoday=-1\r\nc_withimage=0\r\n",
       {false, true, true, false}},
      {"[config]\nC_DELETEFILECANCEL = 0\nc_alertstart=\nc_postdatefixtoday=yes\n", {false, true, false, true}},
      {"[Other]\nc_deletefilecancel=0\n[Config]\nc_withimage=0\n", {true, true, false, false}},
  };
  for (const auto& [text, expected] : cases) {
    test::TestHome home;
    SaveBytesToFile(home.Str() + "config.ini", text);
    TUserSettings config;
    config.LoadFromFile(home.Str() + "config.ini");
    EXPECT_EQ(Read(config), expected) << text;
  }
}

TEST(Config, SaveWritesFiveKeysInOrderAndKeepsTheRestOfTheFile) {
  test::TestHome home;
  const std::string file = home.Str() + "sub/dir/config.ini";
  TUserSettings config;
  config.DeleteFileOnCancel = true;
  config.WithImages = true;
  config.SaveToFile(file);
  EXPECT_EQ(LoadFileBytes(file),
            "[Config]\r\nc_deletefilecancel=1\r\nc_alertstart=0\r\nc_postdatefixtoday=0\r\nc_withimage=1\r\n"
            "c_withcomment=0\r\n");

  // The existing c_alertstart is rewritten where it stands, while the missing keys join the end of
  // the section, ahead of its blank line.
  SaveBytesToFile(file, "[Window]\r\nleft=10\r\n[Config]\r\nc_alertstart=1\r\nc_custom=x\r\n\r\n[Last]\r\nk=v\r\n");
  config.SaveToFile(file);
  EXPECT_EQ(LoadFileBytes(file),
            "[Window]\r\nleft=10\r\n[Config]\r\nc_alertstart=0\r\nc_custom=x\r\nc_deletefilecancel=1\r\n"
            "c_postdatefixtoday=0\r\nc_withimage=1\r\nc_withcomment=0\r\n\r\n[Last]\r\nk=v\r\n");

  TUserSettings again;
  again.LoadFromFile(file);
  EXPECT_EQ(Read(again), Read(config));
}

TEST(Config, SavingWhereNothingCanBeWrittenIsSilentAndLosesNothing) {
  test::TestHome home;
  // Nothing can be made inside a plain file.
  SaveBytesToFile(home.Str() + "blocker", "");
  TUserSettings config;
  config.SaveToFile(home.Str() + "blocker/config.ini");
  EXPECT_TRUE(std::filesystem::is_regular_file(home.Path() / "blocker"));

  // A config.ini that cannot be replaced keeps what it held, and no stray file is left.
  std::filesystem::create_directories(home.Path() / "taken" / "config.ini" / "inside");
  config.SaveToFile(home.Str() + "taken/config.ini");
  EXPECT_TRUE(std::filesystem::exists(home.Path() / "taken" / "config.ini" / "inside"));
  // The one entry is the config.ini directory itself.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.Path() / "taken"), {}), 1);
}

}  // namespace
}  // namespace tavrin
