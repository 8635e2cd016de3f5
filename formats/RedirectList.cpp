/*
 * Collects redirect rows in memory and puts them on disk in two steps. WriteBeside saves the rows
 * added so far under a working name, and CommitBeside renames that file; both need the same
 * BackupPath. A list destroyed before its commit removes its working file.
 */
#include "formats/RedirectList.h"

#include <filesystem>

#include "platform/FileStream.h"
#include "platform/ReplaceFile.h"
#include "platform/Utf8Path.h"
#include "platform/WorkingFile.h"

namespace tavrin {

namespace {

// Quoted when it holds what would end it.
std::string CsvField(std::string_view Text) {
  if (Text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(Text);
  std::string field = "\"";
  // Quotes inside are doubled: a"b becomes "a""b".
  for (const char c : Text) field += c == '"' ? std::string("\"\"") : std::string(1, c);
  return field + "\"";
}

}  // namespace

TRedirectList::~TRedirectList() { Discard(); }

void TRedirectList::Add(std::string_view OldUrl, std::string_view NewPath) {
  lines_ += CsvField(OldUrl) + "," + CsvField(NewPath) + "\r\n";
}

std::string TRedirectList::Text() const { return "\xEF\xBB\xBF" "old_url,new_path\r\n" + lines_; }

void TRedirectList::WriteBeside(const std::string& BackupPath) {
  Discard();
  // The name is stored before saving, so Discard can remove a partly written file if the save
  // throws.
  workingPath_ = WorkingFileName(RedirectListPath(BackupPath));
  SaveBytesToFile(workingPath_, Text());
}

void TRedirectList::CommitBeside(const std::string& BackupPath) {
  if (workingPath_.empty()) return;
  ReplaceFileByRename(workingPath_, RedirectListPath(BackupPath));
  // Cleared only after the rename, so the destructor has nothing left to remove.
  workingPath_.clear();
}

void TRedirectList::Discard() noexcept {
  if (workingPath_.empty()) return;
  std::error_code ec;
  std::filesystem::remove(Utf8Path(workingPath_), ec);
  workingPath_.clear();
}

std::string RedirectListPath(std::string_view BackupPath) {
  std::string path(BackupPath);
  if (path.size() >= 4 && path.ends_with(".xml")) path.resize(path.size() - 4);
  return path + ".redirects.csv";
}

}  // namespace tavrin
