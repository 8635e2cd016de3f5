// What Tavrin wrote in an output folder, each file with the fingerprint it had
// when written, kept in the folder itself as ".tavrin-files": a later run
// replaces and removes only its own files still as written, never a file the
// user added or changed.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace tavrin {

class TOwnedFileList {
public:
  static constexpr std::string_view ListName = ".tavrin-files";

  // Folder's list; Found() is false when it has none. Lines that do not name
  // a plain path below the folder are left out, so an edited list can never
  // make a run touch a file outside it.
  static TOwnedFileList Read(const std::string& Folder);
  // The fingerprint of the regular file at Path as it is now (read in pieces);
  // empty when there is none or it cannot be read.
  static std::string FileHash(const std::string& Path);
  // "a/b.md": parts separated by "/", none empty, "." or "..", no "\" or ":".
  static bool IsPlainRelativePath(std::string_view Path);

  bool Found() const { return found_; }
  void Add(std::string RelativePath, std::string Hash) { files_[std::move(RelativePath)] = std::move(Hash); }
  // Relative path to fingerprint, in name order.
  const std::map<std::string, std::string>& Files() const { return files_; }
  // The list file's text: one "<hash> <path>" line a file.
  std::string Text() const;

private:
  bool found_ = false;
  std::map<std::string, std::string> files_;
};

}  // namespace tavrin
