// A backup is written under a working name beside its final name and moved
// into place only when complete, so a half-written file is never taken for a
// backup: not by the user, not by the web server, not by a target blog.
#pragma once

#include <string>
#include <string_view>

namespace tavrin {

// "<BackupPath>.<pid>-<n>.part": unique per run, so two runs never share one.
std::string WorkingFileName(std::string_view BackupPath);
// True for any name (or path) made by WorkingFileName, in any letter case.
bool IsWorkingFileName(std::string_view Name);
// True when any part of Path ("/" or "\\" apart) is a working name: the file
// itself, or a folder still being written that holds it.
bool HasWorkingNamePart(std::string_view Path);
// Removes the working files of BackupPath whose run has ended (a run stopped
// at once by a second Ctrl-C leaves its own behind), folders too; those of living runs stay.
void RemoveStaleWorkingFiles(const std::string& BackupPath);
// The same for the working files of every backup in Folder.
void RemoveStaleWorkingFilesIn(const std::string& Folder);

}  // namespace tavrin
