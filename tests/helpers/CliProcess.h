// tavrin-cli as a separate process with stdout and stderr on pipes of its own,
// for the tests that run the program as its users do.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/helpers/ChildProcess.h"
#include "tests/helpers/LoopbackEndpoints.h"

namespace tavrin::test {

using namespace std::chrono_literals;

struct CliResult {
  int ExitCode = -1;  // -1 when the process did not exit normally
  int Signal = 0;     // the signal that ended it, if one did
  long MaxRssKiB = 0;  // the process's peak memory
  std::string Out;
  std::string Err;
};

// One run of the built program with stdout and stderr on pipes of their own.
class CliProcess {
public:
  // With StderrOnTerminal the child's stderr is a pseudo-terminal, as in an interactive shell.
  // StdoutPipeSize, when set, shrinks the stdout pipe so that a reader who stops
  // reading blocks the program soon. Program is the built tavrin-cli unless a copy is given.
  CliProcess(const std::vector<std::string>& Args, const std::vector<std::string>& Env,
             bool StderrOnTerminal = false, int StdoutPipeSize = 0, const std::string& Program = TAVRIN_CLI_PATH) {
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    if (StdoutPipeSize > 0 && ::fcntl(out[0], F_SETPIPE_SZ, StdoutPipeSize) < 0) throw std::runtime_error("pipe size");
    if (StderrOnTerminal) {
      err[0] = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
      if (err[0] < 0 || ::grantpt(err[0]) != 0 || ::unlockpt(err[0]) != 0) throw std::runtime_error("pty");
      err[1] = ::open(::ptsname(err[0]), O_RDWR | O_NOCTTY | O_CLOEXEC);
      if (err[1] < 0) throw std::runtime_error("pty");
    } else if (::pipe2(err, O_CLOEXEC) != 0) {
      throw std::runtime_error("pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);

    std::vector<std::string> argStrings{Program};
    argStrings.insert(argStrings.end(), Args.begin(), Args.end());
    // The child sees the test's environment without any TAVRIN_ setting but the given ones.
    std::vector<std::string> env = Env;
    for (auto& entry : LoopbackEndpointsMissingFrom(Env)) env.push_back(std::move(entry));
    pid_ = StartChild(argStrings, ChildEnvironment({"TAVRIN_"}, env), &actions);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    outFd_ = out[0];
    errFd_ = err[0];
    if (pid_ < 0) throw std::runtime_error("cannot start " + argStrings[0]);
  }
  ~CliProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (outFd_ >= 0) ::close(outFd_);
    if (errFd_ >= 0) ::close(errFd_);
  }
  CliProcess(const CliProcess&) = delete;
  CliProcess& operator=(const CliProcess&) = delete;

  // Reads until stdout holds Text; false when the output ended or time ran out first.
  bool WaitForStdout(std::string_view Text, std::chrono::milliseconds Timeout = 30s) {
    const auto deadline = std::chrono::steady_clock::now() + Timeout;
    while (result_.Out.find(Text) == std::string::npos) {
      if (outFd_ < 0 && errFd_ < 0) return false;
      if (std::chrono::steady_clock::now() >= deadline) return false;
      Pump(100ms);
    }
    return true;
  }

  void Signal(int Number) { ::kill(pid_, Number); }

  // Waits until the program has taken signal Number, so that a second one sent
  // next is not merged with it while both are pending (Linux's view of the
  // signals sent to the process and not yet delivered: ShdPnd).
  bool WaitSignalTaken(int Number, std::chrono::milliseconds Timeout = 30s) {
    const auto deadline = std::chrono::steady_clock::now() + Timeout;
    const unsigned long long bit = 1ull << (Number - 1);
    while (std::chrono::steady_clock::now() < deadline) {
      std::ifstream file("/proc/" + std::to_string(pid_) + "/status");
      std::string line;
      bool pending = false;
      while (std::getline(file, line))
        if (line.starts_with("ShdPnd:")) pending = (std::stoull(line.substr(7), nullptr, 16) & bit) != 0;
      if (!pending) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }

  // Whether one of the program's threads waits in a write to its stdout (Linux's
  // view of each thread's system call: number 1 is write, its first argument fd 1).
  bool WaitsWritingStdout() const {
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/task", ec)) {
      std::ifstream file(task.path() / "syscall");
      std::string number, fd;
      if (file >> number >> fd && number == "1" && fd == "0x1") return true;
    }
    return false;
  }

  // What stdout held so far.
  const std::string& StdoutSoFar() const { return result_.Out; }

  // Stops reading stdout for good, as `| head` does once it has its lines.
  void CloseStdout() {
    if (outFd_ >= 0) ::close(outFd_);
    outFd_ = -1;
  }

  // Bytes written to stdout that nobody has read yet.
  int StdoutPending() const {
    int pending = 0;
    return outFd_ >= 0 && ::ioctl(outFd_, FIONREAD, &pending) == 0 ? pending : 0;
  }

  // Reads both streams to their end and reaps the process (killed after the timeout).
  CliResult Finish(std::chrono::milliseconds Timeout = 60s) {
    const auto deadline = std::chrono::steady_clock::now() + Timeout;
    while ((outFd_ >= 0 || errFd_ >= 0) && std::chrono::steady_clock::now() < deadline) Pump(100ms);
    if (outFd_ >= 0 || errFd_ >= 0) ::kill(pid_, SIGKILL);
    int status = 0;
    rusage usage{};
    ::wait4(pid_, &status, 0, &usage);
    pid_ = -1;
    result_.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result_.Signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    result_.MaxRssKiB = usage.ru_maxrss;
    return result_;
  }

private:
  void Pump(std::chrono::milliseconds Wait) {
    pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
    if (::poll(fds, 2, static_cast<int>(Wait.count())) <= 0) return;
    ReadFrom(fds[0], outFd_, result_.Out);
    ReadFrom(fds[1], errFd_, result_.Err);
  }
  static void ReadFrom(const pollfd& Fd, int& Own, std::string& Into) {
    if (Own < 0 || (Fd.revents & (POLLIN | POLLHUP | POLLERR)) == 0) return;
    char buffer[4096];
    // A terminal's reading side gives EIO once the child is gone: that is its end.
    const ssize_t n = ::read(Own, buffer, sizeof buffer);
    if (n > 0) {
      Into.append(buffer, static_cast<size_t>(n));
    } else {
      ::close(Own);
      Own = -1;
    }
  }

  pid_t pid_ = -1;
  int outFd_ = -1;
  int errFd_ = -1;
  CliResult result_;
};

inline std::vector<std::string> Lines(const std::string& Text) {
  std::vector<std::string> lines;
  std::istringstream stream(Text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

}  // namespace tavrin::test
