/*
 * Clears temp before creating the blog folder, appending both names directly to AppPath(), which
 * must therefore end in a slash.
 */
#include "cli/HomeFolder.h"

#include <filesystem>

#include "platform/Endpoints.h"
#include "platform/ProgramFiles.h"

namespace tavrin::cli {

void PrepareHomeFolder() {
  const std::string home = AppPath();
  DeleteFilesByExt(home + "temp/", "*.*");
  std::error_code ec;
  std::filesystem::create_directories(home + "webroot/blog", ec);
}

}  // namespace tavrin::cli
