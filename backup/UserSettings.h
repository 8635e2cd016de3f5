// The four user preferences and the window's last choices, kept in
// config.ini's section "Config".
#pragma once

#include <atomic>
#include <string>

namespace tavrin {

class TUserSettings {
public:
  // Missing keys and values that are not whole numbers give the defaults; errors are swallowed.
  void LoadFromFile(const std::string& FileName);
  // Creates the folder, keeps the file's other sections and keys; errors are swallowed.
  void SaveToFile(const std::string& FileName) const;

  // Atomic because the job's thread reads them while the main thread may write.
  std::atomic<bool> DeleteFileOnCancel{false};
  std::atomic<bool> AlertOnStart{false};
  std::atomic<bool> PostDateFixToday{false};
  std::atomic<bool> WithImages{false};
  std::atomic<bool> WithComments{false};

  // The window's last site and blog id, kept after the five in the same
  // section; only the main thread touches them.
  int LastSiteId = -1;  // none saved
  std::string LastBlogId;
  // Where the owner's login cookies file is (the path only, never its
  // cookies); empty: none. Only the main thread touches it.
  std::string LoginCookiesFile;
};

extern TUserSettings Config;

}  // namespace tavrin
