#include "platform/HomeFolder.h"

#include <filesystem>

#include "platform/Endpoints.h"
#include "platform/ProgramFiles.h"
#include "platform/Utf8Path.h"

namespace tavrin {

THomeFolder::THomeFolder(std::string Root) : root_(std::move(Root)) {
  if (root_.empty() || root_.back() != '/') root_ += '/';
}

THomeFolder THomeFolder::Current() { return THomeFolder(AppPath()); }

void THomeFolder::Prepare() const {
  DeleteFilesByExt(TempFolder(), "*.*");
  std::error_code ec;
  std::filesystem::create_directories(Utf8Path(BlogFolder()), ec);
}

}  // namespace tavrin
