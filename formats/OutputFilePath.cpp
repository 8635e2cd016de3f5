#include "formats/OutputFilePath.h"

#include <filesystem>

#include "sites/SiteTable.h"
#include "support/FormatText.h"
#include "platform/Utf8Path.h"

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

std::string OutputFilePath(const TOutputSettings& Settings, std::string_view Extension) {
  const std::string name = BackupBaseName(Settings.SiteId, Settings.BlogId) + std::string(Extension);
  if (Settings.OutputPath.empty()) return Settings.Home.BlogFolder() + name;
  std::error_code ec;
  if (std::filesystem::is_directory(Utf8Path(Settings.OutputPath), ec))
    return Utf8Text(Utf8Path(Settings.OutputPath) / Utf8Path(name));
  return Settings.OutputPath;
}

}  // namespace tavrin
