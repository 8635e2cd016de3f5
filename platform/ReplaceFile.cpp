#include "platform/ReplaceFile.h"

#include <filesystem>

namespace tavrin {

// One rename replaces even an open or running file here; nothing is left aside.
void ReplaceFileByRename(const std::string& From, const std::string& To) { std::filesystem::rename(From, To); }

void ReplaceFileByRename(const std::string& From, const std::string& To, std::error_code& Error) noexcept {
  std::filesystem::rename(From, To, Error);
}

void RemoveReplacedFiles(const std::string& /*Folder*/) {}

}  // namespace tavrin
