// Where an output's file goes, named after the site and the blog.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/OutputSettings.h"

namespace tavrin {

// "<site name>_<blog id>", with the characters a file name cannot hold made "_".
std::string BackupBaseName(uint8_t SiteId, std::string_view BlogId);
// The path beside a backup's Path for a run that holds only part of it:
// "<name>.<Label>.xml" for a file, "<name>.<Label>" for a folder (Folder),
// Label made a safe part of a file name as the backup's own name is.
std::string BesideBackupPath(std::string_view Path, std::string_view Label, bool Folder);
// The output's path: Settings.OutputPath, or the usual name with Extension
// inside it when it is a folder, or in the home's blog folder when it is empty.
std::string OutputFilePath(const TOutputSettings& Settings, std::string_view Extension);

}  // namespace tavrin
