// A stand-in program that records how it was started: beside itself it writes
// "<its file>.run", one line per argument ("arg <text>") and one per open file
// above the standard three ("fd <number>"). The record is moved into place
// whole, so a reader never sees half of it. On Windows it records the
// arguments only: a process there holds handles of its own from the start.
#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifdef _WIN32
int main(int argc, char** argv) {
  wchar_t self[32768];
  const DWORD length = ::GetModuleFileNameW(nullptr, self, 32768);
  if (length == 0 || length >= 32768) return 1;
  const std::wstring record = std::wstring(self, length) + L".run";
  const std::wstring working = record + L".tmp";
  {
    // The arguments come in UTF-8 through the program's manifest.
    std::ofstream out(std::filesystem::path(working), std::ios::binary | std::ios::trunc);
    for (int i = 1; i < argc; ++i) out << "arg " << argv[i] << '\n';
  }
  return ::MoveFileExW(working.c_str(), record.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
#else
int main(int argc, char** argv) {
  char self[4096];
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return 1;
  const std::string file(self, static_cast<size_t>(length));

  std::vector<int> open;
  if (DIR* folder = ::opendir("/proc/self/fd")) {
    const int own = ::dirfd(folder);
    while (const dirent* entry = ::readdir(folder)) {
      const int fd = std::atoi(entry->d_name);
      if (entry->d_name[0] != '.' && fd > 2 && fd != own) open.push_back(fd);
    }
    ::closedir(folder);
  }

  const std::string record = file + ".run";
  const std::string working = record + ".tmp";
  {
    std::ofstream out(working, std::ios::binary | std::ios::trunc);
    for (int i = 1; i < argc; ++i) out << "arg " << argv[i] << '\n';
    for (int fd : open) out << "fd " << fd << '\n';
  }
  return std::rename(working.c_str(), record.c_str()) == 0 ? 0 : 1;
}
#endif
