#include "backup/WorkingFile.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <filesystem>

#include "support/Ufunction.h"

namespace tavrin {

namespace {
constexpr std::string_view kWorkingSuffix = ".part";
}

// In process 4711 a first call for /b/a.xml gives /b/a.xml.4711-1.part. The counter is atomic, so
// threads of one process get different numbers.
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

void RemoveStaleWorkingFiles(const std::string& BackupPath) {
  namespace fs = std::filesystem;
  const fs::path backup(BackupPath);
  const std::string prefix = backup.filename().string() + ".";
  std::error_code ec;
  fs::directory_iterator it(backup.parent_path(), ec);
  if (ec) return;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    const std::string name = it->path().filename().string();
    if (!name.starts_with(prefix) || !name.ends_with(kWorkingSuffix)) continue;
    // "<pid>-<n>" between the backup's name and the suffix.
    const std::string_view middle =
        std::string_view(name).substr(prefix.size(), name.size() - prefix.size() - kWorkingSuffix.size());
    int pid = 0;
    const auto [dash, parsed] = std::from_chars(middle.data(), middle.data() + middle.size(), pid);
    if (parsed != std::errc() || pid <= 0 || dash == middle.data() + middle.size() || *dash != '-') continue;
    if (pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
    std::error_code removeError;
    fs::remove_all(it->path(), removeError);  // a folder written under a working name goes whole
  }
}

}  // namespace tavrin
