// What any check of a file must do on any bytes: never fail itself, and count
// what it lists. The check reads a file, so it is given one in memory.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/BackupCheck.h"
#include "fuzz/FuzzCheck.h"

namespace tavrin {

template <class TCheck>
void CheckFileOnBytes(const uint8_t* Data, size_t Size, const char* Name, TCheck&& Check) {
  const int fd = memfd_create(Name, 0);
  FUZZ_CHECK(fd >= 0);
  FUZZ_CHECK(write(fd, Data, Size) == static_cast<ssize_t>(Size));
  const TBackupCheck check = Check("/proc/self/fd/" + std::to_string(fd));
  close(fd);
  FUZZ_CHECK(check.Opened);
  FUZZ_CHECK(check.Issues.size() <= TBackupCheck::MaxListedIssues);
  FUZZ_CHECK(static_cast<size_t>(check.Problems + check.Warnings) >= check.Issues.size());
  FUZZ_CHECK(check.ImportsWhole() == (check.Problems == 0));
  for (const auto& issue : check.Issues) FUZZ_CHECK(!issue.Text.empty());
  const auto report = BackupCheckReport(check);
  FUZZ_CHECK(report.size() >= 2);
}

}  // namespace tavrin
