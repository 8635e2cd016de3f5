// Where an output's file goes, named after the site and the blog.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/OutputSettings.h"

namespace tavrin {

// How a backup's base name is made: safe to type (the site's command-line
// name, ASCII only), or the Tattertools form, which keeps the window's caption
// the 2008 sites' backup files have always had ("네이버블로그_id").
enum class TBackupNameForm { Ascii, Tattertools };

// "<site>_<blog id>" by the name rule of support/SafeFileName.h: "naver-now_myblog"
// in the ASCII form; in the Tattertools form the caption for the 2008 sites and
// the ASCII name for today's Naver.
std::string BackupBaseName(uint8_t SiteId, std::string_view BlogId, TBackupNameForm Form = TBackupNameForm::Ascii);
// The path beside a backup's Path for a run that holds only part of it:
// "<name>.<Label>.xml" for a file, "<name>.<Label>" for a folder (Folder),
// made by the same name rule as the backup's own name and cut to fit it.
std::string BesideBackupPath(std::string_view Path, std::string_view Label, bool Folder);
// The output's path: Settings.OutputPath, or the usual name with Extension
// inside it when it is a folder, or in the home's blog folder when it is empty.
std::string OutputFilePath(const TOutputSettings& Settings, std::string_view Extension,
                           TBackupNameForm Form = TBackupNameForm::Ascii);
// Throws when Path is a file that does not hold Mark in its first bytes: a
// file Tavrin did not make is never replaced. Nothing for a missing file.
void RefuseForeignFile(const std::string& Path, std::string_view Mark);

}  // namespace tavrin
