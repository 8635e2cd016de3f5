// Putting a finished file in the place of another in one step, so that the
// old one is there until the new one is: a backup, a setting file, a program
// file of an update. Where the system will not replace a file that is open
// (Windows: a backup being served, a program that runs), the old file is
// first renamed aside under a working name (platform/WorkingFile.h) and
// removed as soon as nobody holds it, by RemoveReplacedFiles at the latest.
#pragma once

#include <string>
#include <system_error>

namespace tavrin {

// Throws std::filesystem::filesystem_error when From cannot take To's place.
void ReplaceFileByRename(const std::string& From, const std::string& To);
void ReplaceFileByRename(const std::string& From, const std::string& To, std::error_code& Error) noexcept;
// Removes the files that replacing left aside in Folder and nobody holds any
// more (a program that ran from one has ended).
void RemoveReplacedFiles(const std::string& Folder);

}  // namespace tavrin
