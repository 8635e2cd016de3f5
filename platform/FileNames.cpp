/*
 * Looks up a file's size and finds a name not yet taken, using error codes so that a failed
 * look-up does not throw.
 */
#include "platform/FileNames.h"

#include <filesystem>

#include "support/FormatText.h"

namespace tavrin {

namespace fs = std::filesystem;

int64_t GetFileSize(const std::string& Path) {
  std::error_code ec;
  const auto full = fs::absolute(Path, ec);
  if (ec) return -1;
  const auto status = fs::status(full, ec);
  // A folder gives -1 as well.
  if (ec || !fs::exists(status) || fs::is_directory(status)) return -1;
  const auto size = fs::file_size(full, ec);
  if (ec) return -1;
  return static_cast<int64_t>(size);
}

std::string MakeUniqueFileName(const std::string& Path) {
  std::error_code ec;
  // A failed look-up counts as "no such file", so Path comes back unchanged.
  if (!fs::exists(Path, ec)) return Path;
  const fs::path path(Path);
  const std::string folder = path.has_parent_path() ? path.parent_path().string() + "/" : "";
  const std::string base = path.stem().string();
  const std::string extension = path.extension().string();
  // The importer keeps an attachment only when its name is letters, digits, "_"
  // and "."; brackets would lose the picture.
  for (int n = 1;; ++n) {
    // With a/pic.jpg taken this tries a/pic_1.jpg, then a/pic_2.jpg; only the last extension is
    // split off, so x.tar.gz gives x.tar_1.gz.
    const std::string candidate = folder + FormatText("%s_%d%s", {base, n, extension});
    if (!fs::exists(candidate, ec)) return candidate;
  }
}

}  // namespace tavrin
