#include "platform/ProgramFiles.h"

#include <filesystem>

#include "support/AsciiText.h"
#include "platform/Utf8Path.h"

namespace tavrin {

void DeleteFilesByExt(const std::string& Folder, std::string_view Ext) {
  namespace fs = std::filesystem;
  const std::string wanted = LowerAscii(Ext);
  const bool everyFile = wanted == "*.*";
  std::error_code ec;
  fs::directory_iterator it(Utf8Path(Folder), ec);
  if (ec) return;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    const fs::path& path = it->path();
    const std::string name = Utf8Text(path.filename());
    std::error_code typeError;
    if (name.starts_with('.') || it->is_directory(typeError)) continue;
    if (!everyFile && LowerAscii(path.extension().string()) != wanted) continue;
    // A file in use or without permission stays; the rest are still deleted.
    std::error_code removeError;
    fs::remove(path, removeError);
  }
}

}  // namespace tavrin
