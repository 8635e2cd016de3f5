/*
 * Builds working names from the backup's path, the process id and a counter, recognizes them by
 * their suffix, and deletes those left by ended processes. Both cleaning functions go through
 * RemoveStale, which takes a name apart again to get the process id. A change to the form made in
 * WorkingFileName must therefore be made there too.
 */
#include "platform/WorkingFile.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <filesystem>

#include "platform/ProcessId.h"
#include "support/AsciiText.h"
#include "platform/Utf8Path.h"

namespace tavrin {

namespace {
constexpr std::string_view kWorkingSuffix = ".part";
}

std::string WorkingFileName(std::string_view BackupPath) {
  static std::atomic<unsigned> counter{0};
  std::string name(BackupPath);
  name += '.';
  name += std::to_string(ThisProcessId());
  name += '-';
  // Counting starts at 1: in process 77 the first name for "b.zip" is "b.zip.77-1.part".
  name += std::to_string(++counter);
  name += kWorkingSuffix;
  return name;
}

bool IsWorkingFileName(std::string_view Name) {
  return Name.size() >= kWorkingSuffix.size() &&
         LowerAscii(Name.substr(Name.size() - kWorkingSuffix.size())) == kWorkingSuffix;
}

bool HasWorkingNamePart(std::string_view Path) {
  for (size_t start = 0; start <= Path.size();) {
    // For "a/b" the parts are 0 to 1 and 2 to 3; start then becomes 4, past the size, and the loop
    // ends.
    const size_t end = std::min(Path.find_first_of("/\\", start), Path.size());
    if (IsWorkingFileName(Path.substr(start, end - start))) return true;
    start = end + 1;
  }
  return false;
}

namespace {

// Removes the working files in Folder whose names start with Prefix and whose run has ended.
void RemoveStale(const std::filesystem::path& Folder, std::string_view Prefix) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::directory_iterator it(Folder, ec);
  if (ec) return;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    const std::string name = Utf8Text(it->path().filename());
    if (!name.starts_with(Prefix) || !name.ends_with(kWorkingSuffix)) continue;
    // "<pid>-<n>" between the backup's name and the suffix.
    const std::string_view stem = std::string_view(name).substr(0, name.size() - kWorkingSuffix.size());
    const size_t dot = stem.rfind('.');
    // With Prefix "b.zip.", the name "b.zip.part" leaves the stem "b.zip", whose last dot lies
    // inside the prefix (1 + 1 < 6), so it holds no process id.
    if (dot == std::string_view::npos || dot + 1 < Prefix.size()) continue;
    const std::string_view middle = stem.substr(dot + 1);
    int pid = 0;
    const auto [dash, parsed] = std::from_chars(middle.data(), middle.data() + middle.size(), pid);
    if (parsed != std::errc() || pid <= 0 || dash == middle.data() + middle.size() || *dash != '-') continue;
    if (middle.substr(static_cast<size_t>(dash - middle.data()) + 1).find_first_not_of("0123456789") !=
        std::string_view::npos)
      continue;
    // A process id that may still be in use keeps its files, this process's own included.
    if (pid == ThisProcessId() || ProcessMayBeRunning(pid)) continue;
    std::error_code removeError;
    fs::remove_all(it->path(), removeError);  // a working folder goes whole
  }
}

}  // namespace

void RemoveStaleWorkingFiles(const std::string& BackupPath) {
  const std::filesystem::path backup = Utf8Path(BackupPath);
  RemoveStale(backup.parent_path(), Utf8Text(backup.filename()) + ".");
}

// Every name starts with the empty prefix, so only the suffix and the "<pid>-<n>" form decide.
void RemoveStaleWorkingFilesIn(const std::string& Folder) { RemoveStale(Utf8Path(Folder), {}); }

}  // namespace tavrin
