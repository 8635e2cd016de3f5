#include "formats/RedirectList.h"

#include <filesystem>

#include "platform/WorkingFile.h"

namespace tavrin {

namespace {

std::string CsvField(std::string_view Text) {
  if (Text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(Text);
  std::string field = "\"";
  for (const char c : Text) field += c == '"' ? std::string("\"\"") : std::string(1, c);
  return field + "\"";
}

}  // namespace

TRedirectList::~TRedirectList() { Discard(); }

void TRedirectList::Begin(std::string Path) {
  path_ = std::move(Path);
  working_ = WorkingFileName(path_);
  stream_.Create(working_);
  stream_.Write("\xEF\xBB\xBF" "old_url,new_path\r\n");
}

void TRedirectList::Add(std::string_view OldUrl, std::string_view NewPath) {
  if (stream_.IsOpen()) stream_.Write(CsvField(OldUrl) + "," + CsvField(NewPath) + "\r\n");
}

void TRedirectList::Close() { stream_.Close(); }

void TRedirectList::Commit() {
  if (working_.empty()) return;
  stream_.Close();
  std::filesystem::rename(working_, path_);
  working_.clear();
}

void TRedirectList::Discard() noexcept {
  stream_.Close();
  if (working_.empty()) return;
  std::error_code ec;
  std::filesystem::remove(working_, ec);
  working_.clear();
}

}  // namespace tavrin
