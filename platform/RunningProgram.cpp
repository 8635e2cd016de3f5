#include "platform/RunningProgram.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace tavrin {

namespace fs = std::filesystem;

bool IsRunningProgram(const std::string& Path) {
  // The installer itself is not in the way: it has read its file already and
  // does not run it again, so an update of it goes in at once.
  const std::string self = std::to_string(::getpid());
  std::error_code ec;
  for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos || name == self) continue;
    std::error_code linkError;
    if (fs::read_symlink(it->path() / "exe", linkError).string() == Path && !linkError) return true;
  }
  return false;
}

}  // namespace tavrin
