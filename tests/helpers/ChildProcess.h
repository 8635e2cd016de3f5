// Starting a program as a child process of a test or benchmark: the argument
// list, the environment (the caller's own, less what must not be passed on),
// and the descriptors the caller redirects.
#pragma once

#include <spawn.h>
#include <sys/types.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "tests/helpers/SpawnArgs.h"

extern char** environ;

namespace tavrin::test {

// This process's environment without the entries that begin with one of
// Without, followed by Add ("NAME=value" entries).
inline std::vector<std::string> ChildEnvironment(std::initializer_list<std::string_view> Without = {},
                                                 const std::vector<std::string>& Add = {}) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    bool left = false;
    for (const std::string_view prefix : Without) left = left || text.starts_with(prefix);
    if (!left) env.emplace_back(text);
  }
  env.insert(env.end(), Add.begin(), Add.end());
  return env;
}

// Starts the program Argv[0] with the arguments Argv and the environment Env;
// Actions, when given, opens or redirects its descriptors first. Gives the
// child's process id, or -1 when it could not be started.
inline pid_t StartChild(std::vector<std::string> Argv, std::vector<std::string> Env,
                        const posix_spawn_file_actions_t* Actions = nullptr) {
  auto argv = SpawnArgs(Argv);
  auto envp = SpawnArgs(Env);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], Actions, nullptr, argv.data(), envp.data()) != 0) return -1;
  return pid;
}

}  // namespace tavrin::test
