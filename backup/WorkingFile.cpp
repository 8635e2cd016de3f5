#include "backup/WorkingFile.h"

#include <unistd.h>

#include <atomic>

#include "support/Ufunction.h"

namespace tavrin {

namespace {
constexpr std::string_view kWorkingSuffix = ".part";
}

std::string WorkingFileName(std::string_view BackupPath) {
  static std::atomic<unsigned> counter{0};
  std::string name(BackupPath);
  name += '.';
  name += std::to_string(::getpid());
  name += '-';
  name += std::to_string(++counter);
  name += kWorkingSuffix;
  return name;
}

bool IsWorkingFileName(std::string_view Name) {
  return Name.size() >= kWorkingSuffix.size() &&
         LowerAscii(Name.substr(Name.size() - kWorkingSuffix.size())) == kWorkingSuffix;
}

}  // namespace tavrin
