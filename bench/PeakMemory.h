// Peak resident memory of a benchmark's run, in KiB: of a run in a forked
// child, so that a figure is the run's own and not what earlier runs left, or
// of this process as the kernel counts it.
#pragma once

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace tavrin::bench {

// Runs Child in a forked process, which ends with status 0 when Child gives
// true, and returns that process's peak; -1 when it did not end with status 0.
template <class TChild>
long PeakKiBOfChild(TChild&& Child) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) _exit(Child() ? 0 : 1);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss;
}

// This process's peak so far (VmHWM), -1 when it cannot be read. For a child
// started with posix_spawn this is the figure to report itself: the parent's
// wait4 would count the memory the child shared with it until its exec.
inline long PeakKiBOfThisProcess() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return -1;
  char line[256];
  long peak = -1;
  while (std::fgets(line, sizeof line, status) != nullptr)
    if (std::sscanf(line, "VmHWM: %ld kB", &peak) == 1) break;
  std::fclose(status);
  return peak;
}

// The growth of resident memory while Parse runs, in KiB, measured in a forked
// child whose peak is reset first: what earlier runs left does not count.
template <class TParse>
long PeakGrowthKiB(TParse&& Parse) {
  int channel[2];
  if (pipe(channel) != 0) return -1;
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    malloc_trim(0);
    if (std::FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
      std::fputs("5", clear);  // resets the peak to the current size
      std::fclose(clear);
    }
    const long before = PeakKiBOfThisProcess();
    Parse();
    const long growth = PeakKiBOfThisProcess() - before;
    const ssize_t written = write(channel[1], &growth, sizeof growth);
    _exit(written == sizeof growth ? 0 : 1);
  }
  close(channel[1]);
  long growth = -1;
  if (read(channel[0], &growth, sizeof growth) != sizeof growth) growth = -1;
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return growth;
}

}  // namespace tavrin::bench
