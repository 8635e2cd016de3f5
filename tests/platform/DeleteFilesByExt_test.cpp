/*
 * Checks which files a deletion by extension removes and which it leaves. Each case fills a new
 * folder with the same names, runs the deletion and compares the names left over. A second test
 * covers a missing folder and a folder whose files may not be deleted, neither of which may raise
 * an error.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/ProgramFiles.h"
#include "tests/helpers/FolderPermissions.h"
#include "tests/helpers/TestHome.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

// A set, because directory order is unspecified. It lists hidden files and subfolders too, but not
// what the subfolders contain.
std::set<std::string> Names(const fs::path& Folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(Folder)) names.insert(entry.path().filename().string());
  return names;
}

TEST(DeleteFilesByExt, DeletesByExtensionOrEverything) {
  // Matching ignores case and looks at the last extension only: ".jpg" takes a.jpg and A.JPG but
  // leaves e.jpg.png, which ".png" takes. "*.*" also takes "c", which has no dot, yet spares
  // .hidden.
  const struct {
    const char* Ext;
    std::set<std::string> Left;
  } cases[] = {
      {"*.*", {".hidden", "sub"}},
      {".jpg", {".hidden", "sub", "b.png", "c", "d.jpeg", "e.jpg.png"}},
      {".JPG", {".hidden", "sub", "b.png", "c", "d.jpeg", "e.jpg.png"}},
      {".png", {".hidden", "sub", "a.jpg", "A.JPG", "c", "d.jpeg"}},
      {".gif", {".hidden", "sub", "a.jpg", "A.JPG", "b.png", "c", "d.jpeg", "e.jpg.png"}},
  };
  for (const auto& c : cases) {
    test::TestHome home;
    const fs::path folder = home.Path() / "temp";
    fs::create_directories(folder / "sub");
    std::ofstream(folder / "sub" / "inner.jpg") << "x";
    for (const char* name : {".hidden", "a.jpg", "A.JPG", "b.png", "c", "d.jpeg", "e.jpg.png"})
      std::ofstream(folder / name) << "x";
    DeleteFilesByExt(folder.string() + "/", c.Ext);
    EXPECT_EQ(Names(folder), c.Left) << c.Ext;
    EXPECT_TRUE(fs::exists(folder / "sub" / "inner.jpg")) << "folders are not entered";
  }
}

TEST(DeleteFilesByExt, MissingFolderAndUndeletableFilesAreLeftQuietly) {
  test::TestHome home;
  EXPECT_NO_THROW(DeleteFilesByExt(home.Str() + "no-such-folder/", "*.*"));
  // Stands after the missing-folder check, so that part runs everywhere.
  if (!test::FolderPermissionsHold()) GTEST_SKIP() << "root, and Windows, delete from read-only folders";
  const fs::path locked = home.Path() / "locked";
  fs::create_directories(locked);
  std::ofstream(locked / "a.jpg") << "x";
  // On POSIX, removing a file needs write permission on its folder, not on the file itself.
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  DeleteFilesByExt(locked.string() + "/", "*.*");
  EXPECT_TRUE(fs::exists(locked / "a.jpg"));
  // Gives the rights back so that the home's destructor can remove the folder.
  fs::permissions(locked, fs::perms::owner_all);
}

}  // namespace
}  // namespace tavrin
