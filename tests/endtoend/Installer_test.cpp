// The installer as a process in a folder of update files, with a stand-in
// main program that records how it was started again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/helpers/ChildProcess.h"
#include "tests/helpers/FileBytes.h"
#include "tests/helpers/InstallerRun.h"
#include "tests/helpers/RecordedStart.h"
#include "tests/helpers/TestHome.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

using test::ReadFile;
using test::WriteFile;

class InstallerTest : public ::testing::Test {
protected:
  void SetUp() override {
    test::PlaceInstaller(folder_);
    test::PlaceRecorder(folder_ / "tavrin");
  }
  // Entries of the folder but the two programs and the start record, sorted; folders end in "/".
  // Read after the restart, whose record is written beside the program.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      const std::string name = entry.path().filename().string();
      if (name == "update" || name == "tavrin" || name == "tavrin.run") continue;
      names.push_back(name + (entry.is_directory() ? "/" : ""));
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  void ExpectRestarted() {
    const auto start = test::WaitForStart(folder_ / "tavrin");
    ASSERT_TRUE(start) << "the program was not started again";
    EXPECT_EQ(start->Arguments, std::vector<std::string>{"updatecomplete"});
    EXPECT_TRUE(start->OpenFiles.empty());
  }

  test::TestHome home_;
  // Blanks in the folder's name: the restart quotes its path.
  fs::path folder_ = [this] {
    const fs::path path = home_.Path() / "my programs";
    fs::create_directories(path);
    return path;
  }();
};

TEST_F(InstallerTest, NothingToDoChangesNothingAndRestarts) {
  WriteFile(folder_ / "config.ini", "[Config]\r\n");
  WriteFile(folder_ / "notes.updated", "not an update file");
  ASSERT_EQ(test::RunInstaller(folder_), 0);
  ExpectRestarted();
  EXPECT_EQ(Entries(), (std::vector<std::string>{"config.ini", "notes.updated"}));
  EXPECT_EQ(ReadFile(folder_ / "config.ini"), "[Config]\r\n");
}

TEST_F(InstallerTest, UpdateFilesReplaceTheirTargetsAndTheRestIsSkipped) {
  WriteFile(folder_ / "libx.so", "old library");
  WriteFile(folder_ / "libx.so.UPDATE", "new library");        // capital extension
  WriteFile(folder_ / "readme.txt.Update", "new readme");      // a target that does not exist yet
  WriteFile(folder_ / "notes.txt", "old notes");
  WriteFile(folder_ / "notes.txt.update", "new notes");
  WriteFile(folder_ / ".hidden.update", "a dot file");         // skipped
  fs::create_directories(folder_ / "plugins.update");          // a folder: skipped
  WriteFile(folder_ / "plugins.update" / "inside", "x");
  WriteFile(folder_ / "half.update.123-1.part", "unfinished"); // a download under way: no update file
  ASSERT_EQ(test::RunInstaller(folder_), 0);
  ExpectRestarted();
  EXPECT_EQ(Entries(), (std::vector<std::string>{".hidden.update", "half.update.123-1.part", "libx.so", "notes.txt",
                                                 "plugins.update/", "readme.txt"}));
  EXPECT_EQ(ReadFile(folder_ / "libx.so"), "new library");
  EXPECT_EQ(ReadFile(folder_ / "readme.txt"), "new readme");
  EXPECT_EQ(ReadFile(folder_ / "notes.txt"), "new notes");
  EXPECT_FALSE(fs::exists(folder_ / "plugins"));
  EXPECT_FALSE(fs::exists(folder_ / ".hidden"));
}

TEST_F(InstallerTest, ATargetThatStaysUnreplaceableIsLeftAfterItsTries) {
  // A folder in the target's place can never be replaced by a file.
  fs::create_directories(folder_ / "locked");
  WriteFile(folder_ / "locked" / "inside", "x");
  WriteFile(folder_ / "locked.update", "cannot go in");
  WriteFile(folder_ / "other.update", "goes in");
  ASSERT_EQ(test::RunInstaller(folder_, {"TAVRIN_INSTALL_TRIES=3", "TAVRIN_INSTALL_PAUSE_MS=20"}), 0);
  ExpectRestarted();
  EXPECT_EQ(Entries(), (std::vector<std::string>{"locked.update", "locked/", "other"}));
  EXPECT_EQ(ReadFile(folder_ / "locked.update"), "cannot go in");
  EXPECT_EQ(ReadFile(folder_ / "locked" / "inside"), "x");
  EXPECT_EQ(ReadFile(folder_ / "other"), "goes in");
}

TEST_F(InstallerTest, AnUpdateOfTheInstallerItselfGoesInAtOnce) {
  std::ifstream in(folder_ / "update", std::ios::binary);
  const std::string installer{std::istreambuf_iterator<char>(in), {}};
  WriteFile(folder_ / "update.update", installer + "new");
  ASSERT_EQ(test::RunInstaller(folder_, {"TAVRIN_INSTALL_TRIES=1000"}), 0);
  ExpectRestarted();
  EXPECT_FALSE(fs::exists(folder_ / "update.update"));
  EXPECT_EQ(fs::file_size(folder_ / "update"), installer.size() + 3);
}

TEST_F(InstallerTest, TheProgramItselfIsReplacedAndTheNewOneStarted) {
  // The old program would record nothing; the new one is the recorder.
  fs::rename(folder_ / "tavrin", folder_ / "tavrin.update");
  WriteFile(folder_ / "tavrin", "#!/bin/false\n");
  fs::permissions(folder_ / "tavrin", fs::perms::owner_all);
  ASSERT_EQ(test::RunInstaller(folder_), 0);
  EXPECT_FALSE(fs::exists(folder_ / "tavrin.update"));
  ExpectRestarted();
}

TEST_F(InstallerTest, TheRunningProgramIsReplacedOnlyOnceItHasEnded) {
  // The old program still runs (asking whether to quit) when the installer starts.
  fs::rename(folder_ / "tavrin", folder_ / "tavrin.update");
  fs::copy_file("/bin/sleep", folder_ / "tavrin");
  const pid_t running = test::StartChild({(folder_ / "tavrin").string(), "2"}, test::ChildEnvironment());
  ASSERT_GT(running, 0);
  WriteFile(folder_ / "data.txt.update", "replaced at once");

  ASSERT_EQ(test::RunInstaller(folder_), 0);
  // The installer waited for the old program's end before it replaced the file.
  int status = 0;
  EXPECT_EQ(::waitpid(running, &status, WNOHANG), running) << "the old program was still running";
  ExpectRestarted();
  EXPECT_FALSE(fs::exists(folder_ / "tavrin.update"));
  EXPECT_EQ(ReadFile(folder_ / "data.txt"), "replaced at once");
}

}  // namespace
}  // namespace tavrin
