#include "platform/RootFolder.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>

#include <cerrno>

namespace tavrin {

namespace {

constexpr int ReadFlags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

int OpenAt2(int Folder, const std::string& Name, uint64_t Resolve) {
  open_how how{};
  how.flags = ReadFlags;
  how.resolve = Resolve;
  return static_cast<int>(::syscall(SYS_openat2, Folder, Name.c_str(), &how, sizeof how));
}

std::string BaseName(std::string_view Path) {
  const size_t slash = Path.rfind('/');
  return std::string(slash == std::string_view::npos ? Path : Path.substr(slash + 1));
}

bool IsBelow(const std::filesystem::path& Path, const std::filesystem::path& Root) {
  const std::string& path = Path.native();
  const std::string& root = Root.native();
  return path.size() > root.size() + 1 && path.starts_with(root) && path[root.size()] == '/';
}

}  // namespace

TRootFolder::TRootFolder(const std::filesystem::path& Path)
    : folder_(::open(Path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {
  std::error_code error;
  path_ = std::filesystem::canonical(Path, error);
}

TRootFolder::TOpened TRootFolder::OpenForReading(std::string_view Name) const {
  TOpened opened;
  if (!folder_.IsOpen()) {
    opened.Error = ENOENT;
    return opened;
  }
  const std::string name(Name);
  // Most names meet no link: one call settles them.
  int fd = OpenAt2(folder_.Get(), name, RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS);
  if (fd >= 0) {
    opened.File = TFileDescriptor(fd);
    opened.RealName = BaseName(name);
    return opened;
  }
  if (errno != ELOOP && errno != ENOSYS) {
    opened.Error = errno;
    return opened;
  }

  // A link on the way (openat2 beneath the root would refuse absolute links
  // even into the root), or a kernel without openat2: resolve the links
  // first, then open what they name.
  std::error_code error;
  const auto real = std::filesystem::canonical(path_ / name, error);
  if (error) {
    opened.Error = error.value();
    return opened;
  }
  if (!IsBelow(real, path_)) {
    opened.Error = EXDEV;
    return opened;
  }
  opened.File = TFileDescriptor(::open(real.c_str(), ReadFlags));
  if (!opened.File.IsOpen()) opened.Error = errno;
  opened.RealName = real.filename().string();
  return opened;
}

}  // namespace tavrin
