/*
 * Splits a command line by the Windows quoting rules and starts programs detached from the caller
 * through posix_spawn. The string form of RunProgram only splits and hands over to the vector
 * form, which prepares file actions and signal settings, spawns, and leaves a detached thread to
 * collect the exit status.
 */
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

constexpr bool IsSeparator(char c) { return c == ' ' || c == '\t'; }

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

std::vector<std::string> SplitCommandLine(std::string_view CommandLine) {
  std::vector<std::string> result;
  size_t at = 0;
  const size_t end = CommandLine.size();
  // The program name: quotes only group, backslashes are plain characters.
  {
    std::string name;
    bool quoted = false;
    for (; at < end; ++at) {
      const char c = CommandLine[at];
      if (c == '"') {
        quoted = !quoted;
      } else if (IsSeparator(c) && !quoted) {
        break;
      } else {
        name += c;
      }
    }
    // Pushed even when empty, so the result has at least one element; RunProgram checks for an
    // empty name.
    result.push_back(std::move(name));
  }
  for (;;) {
    while (at < end && IsSeparator(CommandLine[at])) ++at;
    if (at >= end) break;
    std::string argument;
    bool quoted = false;
    while (at < end) {
      const char c = CommandLine[at];
      if (c == '\\') {
        size_t count = 0;
        while (at < end && CommandLine[at] == '\\') {
          ++count;
          ++at;
        }
        if (at < end && CommandLine[at] == '"') {
          // 2n backslashes before a quote give n and a grouping quote,
          // 2n+1 give n and a quote character.
          argument.append(count / 2, '\\');
          // Three backslashes and a quote give one backslash and a quote character. With two, the
          // quote is left in place, and the next turn of the loop treats it as grouping.
          if (count % 2 == 1) {
            argument += '"';
            ++at;
          }
        } else {
          argument.append(count, '\\');
        }
        continue;
      }
      if (c == '"') {
        // A doubled quote inside quotes is one quote character and the quoting goes on: "a""b"
        // gives a"b.
        if (quoted && at + 1 < end && CommandLine[at + 1] == '"') {
          argument += '"';
          at += 2;
          continue;
        }
        quoted = !quoted;
        ++at;
        continue;
      }
      // An unclosed quote therefore runs to the end of the line.
      if (IsSeparator(c) && !quoted) break;
      argument += c;
      ++at;
    }
    // An argument written as "" arrives here empty and is kept.
    result.push_back(std::move(argument));
  }
  return result;
}

void RunProgram(std::string_view CommandLine, bool Show) { RunProgram(SplitCommandLine(CommandLine), Show); }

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
