// Readies the program's folder the way the window does at start.
#pragma once

#include <string>

namespace tavrin::cli {

// Deletes the files of Folder (not its folders, not names starting with '.');
// a file that cannot be deleted is left.
void DeleteFilesIn(const std::string& Folder);

// Empties AppPath()/temp and creates AppPath()/webroot/blog; failures are left
// for the job to report when it cannot write its file.
void PrepareHomeFolder();

}  // namespace tavrin::cli
