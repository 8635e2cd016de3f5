// Runs a static site generator (hugo, jekyll) found on PATH as a child process,
// its output kept in a file for the test's message.
#pragma once

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/FileStream.h"
#include "tests/helpers/ChildProcess.h"

namespace tavrin::test {

// The program's path on PATH; empty when it is not installed.
inline std::string FindOnPath(const std::string& Name) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "";
  while (!rest.empty()) {
    const size_t colon = std::min(rest.find(':'), rest.size());
    const std::filesystem::path candidate = std::filesystem::path(rest.substr(0, colon)) / Name;
    std::error_code ec;
    if (!rest.substr(0, colon).empty() && std::filesystem::is_regular_file(candidate, ec) &&
        ::access(candidate.c_str(), X_OK) == 0)
      return candidate.string();
    rest.remove_prefix(std::min(colon + 1, rest.size()));
  }
  return {};
}

struct GeneratorRun {
  int ExitCode = -1;
  std::string Output;  // stdout and stderr together
};

inline GeneratorRun RunGenerator(std::vector<std::string> Argv, const std::filesystem::path& LogFile,
                                 const std::vector<std::string>& Env) {
  GeneratorRun run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, LogFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  const pid_t pid = StartChild(std::move(Argv), Env, &actions);
  posix_spawn_file_actions_destroy(&actions);
  if (pid < 0) return run;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.Output = LoadFileBytes(LogFile.string());
  return run;
}

}  // namespace tavrin::test
