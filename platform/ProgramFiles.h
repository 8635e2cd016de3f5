// The program folder's files: clearing them out by extension and reading the
// version stamped into a program file.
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

}  // namespace tavrin
