/*
 * Checks that a backup's name is held by one TBackupLock at a time, from construction to
 * destruction. Held() tells whether the name was won, while a lock that can't be set up at all
 * throws instead.
 */
#include "backup/BackupLock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stdexcept>

#include "platform/FileStream.h"
#include "tests/helpers/TestHome.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

TEST(BackupLock, OneRunHoldsABackupsNameUntilItEnds) {
  test::TestHome home;
  const std::string backup = home.Str() + "webroot/blog/네이버블로그_a.xml";
  const std::string lockFile = home.Str() + "webroot/blog/.네이버블로그_a.xml.lock";
  EXPECT_EQ(TBackupLock::LockFileName(backup), lockFile);
  // Kept in an optional so that reset() below can end this lock in the middle of the test.
  std::optional<TBackupLock> first(std::in_place, backup);
  EXPECT_TRUE(first->Held());
  EXPECT_TRUE(fs::exists(lockFile));
  {
    const TBackupLock second(backup);
    EXPECT_FALSE(second.Held()) << "a second run of the same name";
    const TBackupLock other(home.Str() + "webroot/blog/네이버블로그_b.xml");
    EXPECT_TRUE(other.Held()) << "another backup's name is free";
  }
  EXPECT_TRUE(fs::exists(lockFile)) << "the refused run leaves the holder's lock alone";
  first.reset();
  EXPECT_FALSE(fs::exists(lockFile));
  const TBackupLock third(backup);
  EXPECT_TRUE(third.Held());
}

// A link put in the lock's place (by another user of a shared folder, say)
// is refused, not followed: nothing is created or locked at its target.
TEST(BackupLock, ALinkInTheLocksPlaceIsNotFollowed) {
  test::TestHome home;
  const std::string backup = home.Str() + "webroot/blog/x.xml";
  fs::create_directories(home.Path() / "webroot" / "blog");
  const std::string target = home.Str() + "elsewhere";
  // The link points to a path that doesn't exist, so following it while creating the lock file
  // would make a file there.
  fs::create_symlink(target, TBackupLock::LockFileName(backup));
  EXPECT_THROW(TBackupLock{backup}, std::runtime_error);
  EXPECT_FALSE(fs::exists(target));
  // Looks at the link itself; exists() would follow it and report the missing target.
  EXPECT_TRUE(fs::is_symlink(TBackupLock::LockFileName(backup)));
}

TEST(BackupLock, ALockFileLeftByAKilledRunLocksNothing) {
  test::TestHome home;
  const std::string backup = home.Str() + "webroot/blog/x.xml";
  // The file's presence alone doesn't mean the name is taken, so no clean-up is needed after a
  // killed run.
  SaveBytesToFile(TBackupLock::LockFileName(backup), "");
  const TBackupLock lock(backup);
  EXPECT_TRUE(lock.Held());
}

TEST(BackupLock, AMissingFolderIsAnError) {
  test::TestHome home;
  // Throws rather than returning with Held() false, which would wrongly say that another run has
  // the name.
  EXPECT_THROW(TBackupLock(home.Str() + "none/x.xml"), std::runtime_error);
}

}  // namespace
}  // namespace tavrin
