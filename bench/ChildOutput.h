// A benchmark's run in a child process of its own (this program, started
// again with Arguments and the test environment), so that its figures are the
// run's alone: what the child printed, once it has ended with status 0.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/helpers/ChildProcess.h"

namespace tavrin::bench {

inline std::optional<std::string> ChildOutput(std::vector<std::string> Arguments) {
  int out[2];
  if (pipe(out) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  Arguments.insert(Arguments.begin(), "/proc/self/exe");
  const pid_t child = test::StartChild(std::move(Arguments), test::ChildEnvironment(), &actions);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[256];
  ssize_t n = 0;
  while (child > 0 && (n = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  if (child < 0) return std::nullopt;
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return text;
}

}  // namespace tavrin::bench
