/*
 * Drives a lock on a real file through its outcomes: held, held elsewhere, and failed to open with
 * the system's error number kept. Constructing the object does the locking, so each test builds a
 * lock on a path and then asks it how that went. A rival holder is simply another object in the
 * same process. The remaining checks compare a living lock with whatever its path leads to now,
 * since the name can be removed, made anew or taken by a symbolic link.
 */
#include "platform/FileLock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>

#include "tests/helpers/TestHome.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using TOutcome = TFileLock::TOutcome;
using TOpen = TFileLock::TOpen;

TEST(FileLock, OneHolderAtATimeUntilItLetsGo) {
  test::TestHome home;
  const std::string path = home.Str() + "a.lock";
  std::optional<TFileLock> first(std::in_place, path, TOpen::CreateIfMissing);
  EXPECT_EQ(first->Outcome(), TOutcome::Held);
  EXPECT_TRUE(first->StillNamed());
  {
    const TFileLock second(path, TOpen::ExistingOnly);
    EXPECT_EQ(second.Outcome(), TOutcome::HeldElsewhere);
    EXPECT_FALSE(second.Held());
  }
  const TFileLock moved(std::move(*first));
  EXPECT_TRUE(moved.Held());
  EXPECT_FALSE(first->Held()) << "the lock went with the move";
  // Destroying the moved-from object must not let go of the lock it gave away; if it did, the next
  // attempt would come out as Held.
  first.reset();
  EXPECT_EQ(TFileLock(path, TOpen::ExistingOnly).Outcome(), TOutcome::HeldElsewhere) << "still held by the moved one";
}

TEST(FileLock, AFileRemovedOrMadeAnewIsNoLongerTheLocksName) {
  test::TestHome home;
  const std::string path = home.Str() + "b.lock";
  TFileLock lock(path, TOpen::CreateIfMissing, 0644);
  ASSERT_TRUE(lock.Held());
  // Only the owner's write bit is compared, because the process's umask may clear other bits of
  // the 0644 asked for.
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::owner_write, fs::perms::owner_write);
  fs::remove(path);
  EXPECT_FALSE(lock.StillNamed());
  // The path exists again but leads to another file, so StillNamed has to compare the files
  // themselves and not just whether something is there.
  const TFileLock fresh(path, TOpen::CreateIfMissing);
  EXPECT_TRUE(fresh.Held()) << "a file made anew is a lock of its own";
  EXPECT_FALSE(lock.StillNamed());
}

TEST(FileLock, RemovingTheFileLetsGoOfIt) {
  test::TestHome home;
  const std::string path = home.Str() + "c.lock";
  TFileLock lock(path, TOpen::CreateIfMissing);
  lock.RemoveAndRelease();
  EXPECT_FALSE(lock.Held());
  EXPECT_FALSE(fs::exists(path));
}

TEST(FileLock, AFileThatCannotBeOpenedSaysWhy) {
  test::TestHome home;
  const TFileLock missing(home.Str() + "none.lock", TOpen::ExistingOnly);
  EXPECT_EQ(missing.Outcome(), TOutcome::OpenFailed);
  EXPECT_EQ(missing.Error(), ENOENT);
  EXPECT_FALSE(fs::exists(home.Str() + "none.lock")) << "an existing-only try makes no file";
  // CreateIfMissing makes the file but not its folder, so a missing parent gives ENOENT too.
  const TFileLock noFolder(home.Str() + "none/x.lock", TOpen::CreateIfMissing);
  EXPECT_EQ(noFolder.Outcome(), TOutcome::OpenFailed);
  EXPECT_EQ(noFolder.Error(), ENOENT);
}

// A link put where a lock goes would have its target locked, or made, in the
// lock's stead: the lock refuses it as the system's loop error.
TEST(FileLock, ALinkInTheLocksPlaceIsRefusedAndItsTargetLeftAlone) {
  struct TCase {
    const char* Name;
    bool TargetExists;
    TOpen Open;
  };
  const TCase cases[] = {
      {"to an existing file, opened as existing", true, TOpen::ExistingOnly},
      {"to an existing file, made when missing", true, TOpen::CreateIfMissing},
      {"to no file, made when missing", false, TOpen::CreateIfMissing},
  };
  for (const TCase& each : cases) {
    SCOPED_TRACE(each.Name);
    test::TestHome home;
    const std::string target = home.Str() + "target.lock";
    const std::string link = home.Str() + "link.lock";
    if (each.TargetExists) std::ofstream(target) << "held elsewhere";
    std::error_code made;
    // The link holds only the target's file name, which resolves within the link's own folder.
    fs::create_symlink(fs::path(target).filename(), link, made);
    if (made) {
      GTEST_SKIP() << "no symbolic link can be made here (Wine has none; Windows asks a right): " << made.message();
    }
    const TFileLock refused(link, each.Open);
    EXPECT_EQ(refused.Outcome(), TOutcome::OpenFailed);
    EXPECT_EQ(refused.Error(), ELOOP);
    EXPECT_EQ(fs::exists(target), each.TargetExists) << "the link's target was made";
    if (each.TargetExists) {
      // The refused object is still alive here, so a lock it had taken on the target would turn
      // this attempt into HeldElsewhere.
      EXPECT_TRUE(TFileLock(target, TOpen::ExistingOnly).Held()) << "the link's target was locked";
    }
  }
}

}  // namespace
}  // namespace tavrin
