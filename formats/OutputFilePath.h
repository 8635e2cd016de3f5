// Where an output's file goes, named after the site and the blog.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/OutputSettings.h"

namespace tavrin {

// "<site name>_<blog id>", with the characters a file name cannot hold made "_".
std::string BackupBaseName(uint8_t SiteId, std::string_view BlogId);
// The output's path: Settings.OutputPath, or the usual name with Extension
// inside it when it is a folder, or in the home's blog folder when it is empty.
std::string OutputFilePath(const TOutputSettings& Settings, std::string_view Extension);

}  // namespace tavrin
