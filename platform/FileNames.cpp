#include "platform/FileNames.h"

#include <filesystem>

#include "support/FormatText.h"
#include "platform/Utf8Path.h"

namespace tavrin {

namespace fs = std::filesystem;

int64_t GetFileSize(const std::string& Path) {
  std::error_code ec;
  const auto full = fs::absolute(Utf8Path(Path), ec);
  if (ec) return -1;
  const auto status = fs::status(full, ec);
  if (ec || !fs::exists(status) || fs::is_directory(status)) return -1;
  const auto size = fs::file_size(full, ec);
  if (ec) return -1;
  return static_cast<int64_t>(size);
}

std::string MakeUniqueFileName(const std::string& Path) {
  std::error_code ec;
  if (!fs::exists(Utf8Path(Path), ec)) return Path;
  const fs::path path = Utf8Path(Path);
  const std::string folder = path.has_parent_path() ? Utf8Text(path.parent_path()) + "/" : "";
  const std::string base = Utf8Text(path.stem());
  const std::string extension = Utf8Text(path.extension());
  // The importer keeps an attachment only when its name is letters, digits, "_"
  // and "."; brackets would lose the picture.
  for (int n = 1;; ++n) {
    const std::string candidate = folder + FormatText("%s_%d%s", {base, n, extension});
    if (!fs::exists(Utf8Path(candidate), ec)) return candidate;
  }
}

}  // namespace tavrin
