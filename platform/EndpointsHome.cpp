// Where the programs find themselves and their home on systems with /proc and
// the XDG folders.
#include "platform/Endpoints.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace tavrin {

namespace {

std::string EnvOr(const char* Name, const char* Default) {
  const char* value = std::getenv(Name);
  return value != nullptr && *value != '\0' ? std::string(value) : std::string(Default);
}

}  // namespace

std::string ProgramFile() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.string();
}

std::string AppPath() {
  TAppPathFacts facts;
  facts.HomeVariable = EnvOr("TAVRIN_HOME", "");
  if (!facts.HomeVariable.empty()) return ChooseAppPath(facts);
  facts.ProgramFolder = ProgramFolder();
  std::error_code ec;
  facts.Portable = std::filesystem::is_regular_file(facts.ProgramFolder + PortableMarkName, ec);
  facts.XdgDataHome = EnvOr("XDG_DATA_HOME", "");
  facts.UserHome = EnvOr("HOME", "");
  if (facts.UserHome.empty()) {
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
      facts.UserHome = entry->pw_dir;
  }
  return ChooseAppPath(facts);
}

}  // namespace tavrin
