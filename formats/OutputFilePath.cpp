#include "formats/OutputFilePath.h"

#include <filesystem>

#include "sites/SiteTable.h"
#include "support/FormatText.h"

namespace tavrin {

namespace {

// A blog id may hold anything; only the file name must stay inside webroot/blog.
std::string SafeFileName(std::string_view Name) {
  std::string result(Name);
  for (auto& c : result) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos)
      c = '_';
  }
  return result;
}

}  // namespace

std::string BackupBaseName(uint8_t SiteId, std::string_view BlogId) {
  return SafeFileName(FormatText("%s_%s", {GetSiteName(SiteId), BlogId}));
}

std::string BesideBackupPath(std::string_view Path, std::string_view Label, bool Folder) {
  const std::filesystem::path path{std::string(Path)};
  std::string name = path.filename().string();
  // The label stands before the last extension, so the file opens as it did.
  const size_t dot = Folder ? std::string::npos : name.rfind('.');
  const std::string part = "." + SafeFileName(Label);
  if (dot == std::string::npos || dot == 0)
    name += part;
  else
    name.insert(dot, part);
  return (path.parent_path() / name).string();
}

std::string OutputFilePath(const TOutputSettings& Settings, std::string_view Extension) {
  const std::string name = BackupBaseName(Settings.SiteId, Settings.BlogId) + std::string(Extension);
  if (Settings.OutputPath.empty()) return Settings.Home.BlogFolder() + name;
  std::error_code ec;
  if (std::filesystem::is_directory(Settings.OutputPath, ec))
    return (std::filesystem::path(Settings.OutputPath) / name).string();
  return Settings.OutputPath;
}

}  // namespace tavrin
