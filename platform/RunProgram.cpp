#include "platform/RunProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace tavrin {

namespace {

// Ties destroy to scope, so the early return after a failed spawn releases it too. Not copyable,
// since two copies would destroy the same data twice. TSpawnAttributes works the same way.
class TSpawnActions {
public:
  TSpawnActions() { posix_spawn_file_actions_init(&actions_); }
  ~TSpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
  TSpawnActions(const TSpawnActions&) = delete;
  TSpawnActions& operator=(const TSpawnActions&) = delete;
  posix_spawn_file_actions_t* Get() { return &actions_; }

private:
  posix_spawn_file_actions_t actions_;
};

class TSpawnAttributes {
public:
  TSpawnAttributes() { posix_spawnattr_init(&attributes_); }
  ~TSpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
  TSpawnAttributes(const TSpawnAttributes&) = delete;
  TSpawnAttributes& operator=(const TSpawnAttributes&) = delete;
  posix_spawnattr_t* Get() { return &attributes_; }

private:
  posix_spawnattr_t attributes_;
};

}  // namespace

void RunProgram(const std::vector<std::string>& Arguments, bool /*Show*/) {
  if (Arguments.empty() || Arguments.front().empty()) return;
  std::vector<char*> argv;
  argv.reserve(Arguments.size() + 1);
  // The argv type wants char*, though the strings are not written to. The pointers belong to
  // Arguments, which must stay unchanged until posix_spawn returns.
  for (const auto& argument : Arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  TSpawnActions actions;
  posix_spawn_file_actions_addopen(actions.Get(), 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(actions.Get(), 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(actions.Get(), 2, "/dev/null", O_WRONLY, 0);
  // Actions run in the order they were added, in the child only: 0 to 2 are replaced first, then
  // everything from 3 up is closed.
  posix_spawn_file_actions_addclosefrom_np(actions.Get(), 3);

  // A session of its own, so the caller's end or its terminal's hang-up does not
  // take the new program along; signals as a fresh program has them.
  TSpawnAttributes attributes;
  sigset_t none;
  sigemptyset(&none);
  sigset_t all;
  sigfillset(&all);
  // Blocked and ignored signals would otherwise be inherited through exec.
  posix_spawnattr_setsigmask(attributes.Get(), &none);
  posix_spawnattr_setsigdefault(attributes.Get(), &all);
  posix_spawnattr_setflags(attributes.Get(),
                           POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t child = 0;
  // The path is used as given, with no search through PATH. Failure comes back as the return
  // value, not in errno.
  if (posix_spawn(&child, argv[0], actions.Get(), attributes.Get(), argv.data(), environ) != 0) return;
  // Nobody waits for the program; its end is collected here so it leaves no zombie.
  std::thread([child] {
    int status = 0;
    // A signal can interrupt the wait before the child has ended, so EINTR tries again.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

}  // namespace tavrin
