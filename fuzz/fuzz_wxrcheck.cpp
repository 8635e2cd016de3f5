// The WordPress export check on any bytes: it never fails itself, and what it lists it
// also counts.
#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "backup/WxrCheck.h"
#include "fuzz/FuzzCheck.h"

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  // The check reads a file: give it one in memory.
  const int fd = memfd_create("wxr", 0);
  FUZZ_CHECK(fd >= 0);
  FUZZ_CHECK(write(fd, Data, Size) == static_cast<ssize_t>(Size));
  const TBackupCheck check = CheckWxrFile("/proc/self/fd/" + std::to_string(fd));
  close(fd);
  FUZZ_CHECK(check.Opened);
  FUZZ_CHECK(check.Issues.size() <= TBackupCheck::MaxListedIssues);
  FUZZ_CHECK(static_cast<size_t>(check.Problems + check.Warnings) >= check.Issues.size());
  FUZZ_CHECK(check.ImportsWhole() == (check.Problems == 0));
  for (const auto& issue : check.Issues) FUZZ_CHECK(!issue.Text.empty());
  const auto report = BackupCheckReport(check);
  FUZZ_CHECK(report.size() >= 2);
  return 0;
}
