// A folder that files are opened below and never outside of: neither ".."
// nor a symbolic link leads out of it. Links that stay inside are followed.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/FileDescriptor.h"

namespace tavrin {

class TRootFolder {
public:
  TRootFolder() = default;
  // A folder that cannot be opened gives a root below which nothing exists.
  explicit TRootFolder(const std::filesystem::path& Path);

  struct TOpened {
    TFileDescriptor File;
    int Error = 0;         // when not open: ENOENT or ENOTDIR missing, EXDEV outside the root, else why
    std::string RealName;  // the file name of what was opened, after any link
  };
  // Opens Name (relative, "/"-separated, no "." or ".." names) for reading,
  // without blocking on a named pipe.
  TOpened OpenForReading(std::string_view Name) const;

private:
  TFileDescriptor folder_;
  std::filesystem::path path_;  // canonical, for kernels without openat2
};

}  // namespace tavrin
