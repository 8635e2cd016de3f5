// The installer `update` copied into a folder of program files and run there
// as a process, as the update check starts it.
#pragma once

#include <sys/wait.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/helpers/ChildProcess.h"

namespace tavrin::test {

inline void PlaceInstaller(const std::filesystem::path& Folder) {
  std::filesystem::copy_file(TAVRIN_UPDATE_PATH, Folder / "update", std::filesystem::copy_options::overwrite_existing);
}

// Runs Folder/update without arguments until it ends; Env entries ("NAME=value")
// come on top of the test's environment. Gives the exit status.
inline int RunInstaller(const std::filesystem::path& Folder, const std::vector<std::string>& Env = {}) {
  const std::string program = (Folder / "update").string();
  const pid_t pid = StartChild({program}, ChildEnvironment({}, Env));
  if (pid < 0) throw std::runtime_error("cannot start " + program);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace tavrin::test
