// The built desktop program itself, started as the desktop or the installer
// starts it, on Qt's offscreen platform.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/helpers/ChildProcess.h"
#include "tests/helpers/TestHome.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class Program {
public:
  Program(const std::vector<std::string>& Args, const std::string& Home) {
    std::vector<std::string> argv{TAVRIN_APP_PATH};
    argv.insert(argv.end(), Args.begin(), Args.end());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_ = test::StartChild(argv,
                            test::ChildEnvironment({"TAVRIN_", "QT_QPA_PLATFORM="},
                                                   {"TAVRIN_HOME=" + Home, "QT_QPA_PLATFORM=offscreen"}),
                            &actions);
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Program() {
    if (Running()) Stop();
  }
  bool Running() {
    if (pid_ <= 0) return false;
    return ::waitpid(pid_, &status_, WNOHANG) == 0;
  }
  // Ends the program; true when it was still running until told to end.
  bool Stop() {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, &status_, 0);
    const bool ended = WIFSIGNALED(status_) && WTERMSIG(status_) == SIGTERM;
    pid_ = -1;
    return ended;
  }

private:
  pid_t pid_ = -1;
  int status_ = 0;
};

TEST(DesktopProgram, StartsAlikeWithAndWithoutTheUpdateArgument) {
  // Builds that make only the core and the command line have no program file.
  if (!fs::exists(TAVRIN_APP_PATH)) GTEST_SKIP() << "the desktop program is not built";
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"updatecomplete"}}) {
    test::TestHome home;
    fs::create_directories(home.Path() / "temp");
    std::ofstream(home.Path() / "temp" / "left.jpg") << "x";
    std::ofstream(home.Path() / "config.ini") << "[Config]\r\nc_alertstart=0\r\n";
    fs::remove_all(home.Path() / "webroot");
    Program program(args, home.Str());
    // The window's creation empties temp/ and makes webroot/blog.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while ((fs::exists(home.Path() / "temp" / "left.jpg") || !fs::is_directory(home.Path() / "webroot" / "blog")) &&
           std::chrono::steady_clock::now() < deadline && program.Running())
      std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(fs::exists(home.Path() / "temp" / "left.jpg")) << args.size();
    EXPECT_TRUE(fs::is_directory(home.Path() / "webroot" / "blog")) << args.size();
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(program.Running()) << "the window stays open: " << args.size();
    EXPECT_TRUE(program.Stop());
  }
}

}  // namespace
}  // namespace tavrin
