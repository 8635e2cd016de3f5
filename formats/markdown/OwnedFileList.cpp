/*
 * Turns the list of owned files into text and back, and takes the fingerprint a file has now. Read
 * accepts the line form that Text writes, and checks each path with IsPlainRelativePath before
 * keeping it.
 */
#include "formats/markdown/OwnedFileList.h"

#include <filesystem>
#include <fstream>

#include "platform/Utf8Path.h"
#include "support/ContentHash.h"

namespace tavrin {

namespace fs = std::filesystem;

bool TOwnedFileList::IsPlainRelativePath(std::string_view Path) {
  if (Path.empty() || Path.find_first_of("\\:\r\n") != std::string_view::npos) return false;
  // Goes part by part; "/a", "a//b" and "a/" each yield an empty part and are refused.
  for (size_t start = 0;;) {
    const size_t slash = std::min(Path.find('/', start), Path.size());
    const std::string_view part = Path.substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == Path.size()) return true;
    start = slash + 1;
  }
}

TOwnedFileList TOwnedFileList::Read(const std::string& Folder) {
  TOwnedFileList list;
  std::ifstream file(Utf8Path(Folder) / ListName, std::ios::binary);
  if (!file) return list;
  list.found_ = true;
  for (std::string line; std::getline(file, line);) {
    // 16 characters of hash, a blank and at least one of path make 18.
    if (line.size() < 18 || line[16] != ' ') continue;
    const std::string path = line.substr(17);
    // When a path is listed twice, the later line wins.
    if (IsPlainRelativePath(path)) list.files_[path] = line.substr(0, 16);
  }
  return list;
}

std::string TOwnedFileList::FileHash(const std::string& Path) {
  std::error_code ec;
  // The status of the link itself is taken, so a symbolic link gives an empty hash even when it
  // leads to a regular file.
  if (fs::symlink_status(Utf8Path(Path), ec).type() != fs::file_type::regular) return {};
  std::ifstream file(Utf8Path(Path), std::ios::binary);
  if (!file) return {};
  TContentHash hash;
  std::string piece(1 << 16, '\0');
  while (file) {
    file.read(piece.data(), static_cast<std::streamsize>(piece.size()));
    // The last read usually comes up short and ends the loop, but its bytes are still added here.
    hash.Add(std::string_view(piece.data(), static_cast<size_t>(file.gcount())));
  }
  return file.bad() ? std::string() : hash.Text();
}

std::string TOwnedFileList::Text() const {
  std::string text;
  for (const auto& [path, hash] : files_) text += hash + " " + path + "\n";
  return text;
}

}  // namespace tavrin
