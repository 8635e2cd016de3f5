#include "cli/HomeFolder.h"

#include <filesystem>

#include "platform/Endpoints.h"

namespace tavrin::cli {

void DeleteFilesIn(const std::string& Folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::directory_iterator it(Folder, ec);
  if (ec) return;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    const auto& entry = *it;
    std::error_code typeError;
    if (entry.is_directory(typeError) || entry.path().filename().string().starts_with('.')) continue;
    std::error_code removeError;
    fs::remove(entry.path(), removeError);
  }
}

void PrepareHomeFolder() {
  const std::string home = AppPath();
  DeleteFilesIn(home + "temp/");
  std::error_code ec;
  std::filesystem::create_directories(home + "webroot/blog", ec);
}

}  // namespace tavrin::cli
