// The program folder's files: clearing them out by extension, reading the
// version stamped into a program file, the file names of the programs and
// whether the folder may be written.
#pragma once

#include <string>
#include <string_view>

namespace tavrin {

// Deletes the files of Folder whose extension (with its dot, any case) is Ext,
// or every file for "*.*"; folders and names starting with '.' are skipped, and
// a file that cannot be deleted is left.
void DeleteFilesByExt(const std::string& Folder, std::string_view Ext);
// The version stamped into a program file ("1.0.5.0"), read from the file without
// running it; "" when the file has none or cannot be read.
std::string GetFileVersionText(const std::string& FileName);
// The file name of the program called Name ("tavrin"): Name itself, or with
// ".exe" on Windows.
std::string ExecutableName(std::string_view Name);
// Whether this process may create files in Folder, as an update needs.
bool IsWritableFolder(const std::string& Folder);

}  // namespace tavrin
