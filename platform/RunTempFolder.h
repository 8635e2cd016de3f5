// The folder below temp where one run keeps its downloaded pictures. Each run
// has its own, so runs sharing a home folder never empty each other's; the
// folder is locked while its run lives, and a folder nobody locks is a
// left-over of a run that ended without tidying up.
#pragma once

#include <string>
#include <string_view>

#include "platform/FileLock.h"

namespace tavrin {

class TRunTempFolder {
public:
  // Creates and locks a new folder below TempRoot (which ends with "/").
  // Throws std::runtime_error when it cannot.
  explicit TRunTempFolder(const std::string& TempRoot);
  // Removes the folder with whatever is still in it.
  ~TRunTempFolder();
  TRunTempFolder(const TRunTempFolder&) = delete;
  TRunTempFolder& operator=(const TRunTempFolder&) = delete;

  // Ends with "/".
  const std::string& Path() const { return path_; }

  // A run's folder is "run-..." below the temp root, with its lock inside.
  static constexpr std::string_view RunPrefix = "run-";
  static constexpr std::string_view LockName = ".lock";

private:
  std::string path_;
  TFileLock lock_;  // released after the folder is removed
};

// Removes the run folders below TempRoot that no living run holds.
void RemoveLeftOverRunFolders(const std::string& TempRoot);

}  // namespace tavrin
