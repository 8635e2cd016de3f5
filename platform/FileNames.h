// File names and sizes that ask the file system.
#pragma once

#include <cstdint>
#include <string>

namespace tavrin {

// Size in bytes of the file, or -1 when it does not exist.
// 64-bit, so a file over 2 GiB shows its true size.
int64_t GetFileSize(const std::string& Path);
// Path itself when no such file exists, else the first free "name_N.ext" beside it.
std::string MakeUniqueFileName(const std::string& Path);

}  // namespace tavrin
