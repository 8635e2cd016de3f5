#include "platform/RunTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/FileStream.h"
#include "tests/helpers/TestHome.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

TEST(RunTempFolder, EachRunHasItsOwnFolderThatLeftOverTidyingSpares) {
  test::TestHome home;
  const std::string temp = home.Str() + "temp/";
  {
    const TRunTempFolder first(temp);
    const TRunTempFolder second(temp);
    EXPECT_NE(first.Path(), second.Path());
    SaveBytesToFile(first.Path() + "a.jpg", "x");
    // What an ended run left: its folder with a lock nobody holds.
    fs::create_directories(temp + "run-1-1");
    SaveBytesToFile(temp + "run-1-1/.lock", "");
    SaveBytesToFile(temp + "run-1-1/b.jpg", "x");
    // Not ours: a folder without a lock, and a loose file.
    fs::create_directories(temp + "keep");
    SaveBytesToFile(temp + "run-note.txt", "x");

    RemoveLeftOverRunFolders(temp);
    EXPECT_TRUE(fs::exists(first.Path() + "a.jpg"));
    EXPECT_TRUE(fs::is_directory(second.Path()));
    EXPECT_FALSE(fs::exists(temp + "run-1-1"));
    EXPECT_TRUE(fs::is_directory(temp + "keep"));
    EXPECT_TRUE(fs::exists(temp + "run-note.txt"));
  }
  // A run's folder goes with it, pictures and all.
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(temp)) left.insert(entry.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{"keep", "run-note.txt"}));
}

TEST(RunTempFolder, AFolderThatCannotBeMadeIsAnError) {
  test::TestHome home;
  SaveBytesToFile(home.Str() + "temp", "not a folder");
  EXPECT_THROW(TRunTempFolder(home.Str() + "temp/"), std::runtime_error);
}

}  // namespace
}  // namespace tavrin
