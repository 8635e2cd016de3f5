// A private TAVRIN_HOME for one test, removed afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "platform/ProcessId.h"
#include "platform/Utf8Path.h"
#include "testsites/EnvironmentVariable.h"

namespace tavrin::test {

class TestHome {
public:
  // A failure to make the folder throws out of the constructor, so no test runs without its home.
  TestHome() {
    std::random_device device;
    // The process id keeps test programs running at once apart, and the random number keeps
    // several homes within one program apart.
    path_ = std::filesystem::temp_directory_path() /
            ("tavrin-test-" + std::to_string(ThisProcessId()) + "-" + std::to_string(device()));
    std::filesystem::create_directories(path_ / "webroot" / "blog");
    ::setenv("TAVRIN_HOME", Utf8Text(path_).c_str(), 1);
  }
  ~TestHome() {
    // With an error code, a failed removal does not throw; an exception leaving a destructor would
    // end the whole test program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    ::unsetenv("TAVRIN_HOME");
  }
  // A copy would delete the folder while the first object still uses it.
  TestHome(const TestHome&) = delete;
  TestHome& operator=(const TestHome&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Ends in a slash, so a caller can append a name directly, as in Str() + "temp".
  std::string Str() const { return path_.string() + "/"; }

private:
  std::filesystem::path path_;
};

}  // namespace tavrin::test
