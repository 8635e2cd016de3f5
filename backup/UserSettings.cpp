#include "backup/UserSettings.h"

#include <array>
#include <filesystem>
#include <string_view>

#include "platform/IniFile.h"
#include "platform/Utf8Path.h"

namespace tavrin {

TUserSettings Config;

namespace {

constexpr std::string_view ConfigSection = "Config";

struct ConfigKey {
  std::string_view Name;
  std::atomic<bool> TUserSettings::*Field;
  bool Default;
};

// Read and written in this order.
constexpr std::array<ConfigKey, 5> ConfigKeys{{
    {"c_deletefilecancel", &TUserSettings::DeleteFileOnCancel, true},
    {"c_alertstart", &TUserSettings::AlertOnStart, true},
    {"c_postdatefixtoday", &TUserSettings::PostDateFixToday, false},
    {"c_withimage", &TUserSettings::WithImages, true},
    {"c_withcomment", &TUserSettings::WithComments, true},
}};

constexpr std::string_view LastSiteKey = "c_site";
constexpr std::string_view LastBlogIdKey = "c_blogid";
constexpr std::string_view LoginCookiesFileKey = "c_cookiesfile";

}  // namespace

void TUserSettings::LoadFromFile(const std::string& FileName) {
  try {
    const TIniFile ini(FileName);
    for (const auto& key : ConfigKeys) {
      bool value = key.Default;
      if (const auto text = ini.ReadString(ConfigSection, key.Name))
        if (const auto number = ParseIniInteger(*text)) value = *number != 0;
      (this->*key.Field).store(value);
    }
    LastSiteId = -1;
    if (const auto text = ini.ReadString(ConfigSection, LastSiteKey))
      if (const auto number = ParseIniInteger(*text); number && *number >= 0 && *number <= 255)
        LastSiteId = static_cast<int>(*number);
    LastBlogId = ini.ReadString(ConfigSection, LastBlogIdKey).value_or("");
    LoginCookiesFile = ini.ReadString(ConfigSection, LoginCookiesFileKey).value_or("");
  } catch (...) {
    // Settings that cannot be read keep what they had.
  }
}

void TUserSettings::SaveToFile(const std::string& FileName) const {
  try {
    const std::filesystem::path path = Utf8Path(FileName);
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    TIniFile ini(FileName);
    for (const auto& key : ConfigKeys) ini.WriteString(ConfigSection, key.Name, (this->*key.Field).load() ? "1" : "0");
    if (LastSiteId >= 0) {
      ini.WriteString(ConfigSection, LastSiteKey, std::to_string(LastSiteId));
      ini.WriteString(ConfigSection, LastBlogIdKey, LastBlogId);
    }
    // Written once there is one, and emptied again when it is cleared.
    if (!LoginCookiesFile.empty() || ini.ReadString(ConfigSection, LoginCookiesFileKey))
      ini.WriteString(ConfigSection, LoginCookiesFileKey, LoginCookiesFile);
    ini.UpdateFile();
  } catch (...) {
    // Nothing the user could act on: the settings are simply not saved.
  }
}

}  // namespace tavrin
