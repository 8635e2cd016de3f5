/*
 * Makes the names and paths of backup files and guards what already stands there. OutputFilePath
 * builds on BackupBaseName, and BesideBackupPath derives a sibling from a finished path. Only
 * RefuseForeignFile reads a file's content.
 */
#include "formats/OutputFilePath.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "sites/SiteTable.h"
#include "support/FormatText.h"
#include "support/SafeFileName.h"
#include "platform/Utf8Path.h"

namespace tavrin {

std::string BackupBaseName(uint8_t SiteId, std::string_view BlogId, TBackupNameForm Form) {
  const TSiteEntry* site = FindSite(SiteId);
  // Room for the longest extension an output adds (".category-<name>..." are cut by their makers).
  constexpr size_t MaxBaseBytes = MaxFileNameBytes - 40;
  // SiteNaverNow takes the ASCII name even in the Tattertools form.
  if (Form == TBackupNameForm::Tattertools && SiteId != SiteNaverNow)
    return SafeFileName(FormatText("%s_%s", {GetSiteName(SiteId), BlogId}), MaxBaseBytes);
  const std::string_view siteName = site != nullptr ? site->Name : std::string_view("site");
  return AsciiFileName(FormatText("%s_%s", {siteName, BlogId}), MaxBaseBytes);
}

std::string BesideBackupPath(std::string_view Path, std::string_view Label, bool Folder) {
  const std::filesystem::path path = Utf8Path(Path);
  std::string name = Utf8Text(path.filename());
  // The label stands before the last extension, so the file opens as it did.
  const size_t dot = Folder ? std::string::npos : name.rfind('.');
  const std::string part = "." + SafeFileName(Label, MaxFileNameBytes / 2);
  // A leading dot is no extension, so the label goes at the end: ".backup" with label "x" becomes
  // ".backup.x", while "a.b.xml" becomes "a.b.x.xml".
  if (dot == std::string::npos || dot == 0)
    name += part;
  else
    name.insert(dot, part);
  return Utf8Text(path.parent_path() / Utf8Path(SafeFileName(name)));
}

std::string OutputFilePath(const TOutputSettings& Settings, std::string_view Extension, TBackupNameForm Form) {
  const std::string name = BackupBaseName(Settings.SiteId, Settings.BlogId, Form) + std::string(Extension);
  if (Settings.OutputPath.empty()) return Settings.Home.BlogFolder() + name;
  std::error_code ec;
  // Only an existing folder counts; a path that does not exist yet, or cannot be examined, is
  // taken as the file's own name.
  if (std::filesystem::is_directory(Utf8Path(Settings.OutputPath), ec))
    return Utf8Text(Utf8Path(Settings.OutputPath) / Utf8Path(name));
  return Settings.OutputPath;
}

void RefuseForeignFile(const std::string& Path, std::string_view Mark) {
  std::error_code ec;
  // symlink_status does not follow links, so a symlink is refused below whatever it points to, as
  // is a folder.
  const auto status = std::filesystem::symlink_status(Utf8Path(Path), ec);
  if (ec || status.type() == std::filesystem::file_type::not_found) return;
  std::string head(4096, '\0');
  if (status.type() == std::filesystem::file_type::regular) {
    std::ifstream file(Path, std::ios::binary);
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    // Cut to the bytes really read; a file that yields none leaves head empty, so a non-empty Mark
    // is not found and the file is refused.
    head.resize(static_cast<size_t>(file.gcount()));
    if (head.find(Mark) != std::string::npos) return;
  }
  throw std::runtime_error(FormatText("Tavrin 이 만든 백업파일이 아니어서 바꾸지 않습니다: %s (다른 저장 위치를 고르세요)", {Path}));
}

}  // namespace tavrin
