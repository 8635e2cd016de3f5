#include "installer/InstallUpdates.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/Endpoints.h"
#include "platform/ProgramFiles.h"
#include "platform/ReplaceFile.h"
#include "platform/RunningProgram.h"
#include "support/AsciiText.h"
#include "platform/Utf8Path.h"

namespace tavrin {

namespace {

namespace fs = std::filesystem;
constexpr std::string_view kUpdateExtension = ".update";

int EnvNumber(const char* Name, int Default, int Least) {
  const char* value = std::getenv(Name);
  if (value == nullptr || *value == '\0') return Default;
  int number = 0;
  const std::string_view text(value);
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (ec != std::errc() || end != text.data() + text.size() || number < Least) return Default;
  return number;
}

}  // namespace

TInstallSettings TInstallSettings::ForThisProgram() {
  TInstallSettings settings;
  settings.Folder = ProgramFolder();
  settings.Tries = EnvNumber("TAVRIN_INSTALL_TRIES", settings.Tries, 1);
  settings.Pause = std::chrono::milliseconds(EnvNumber("TAVRIN_INSTALL_PAUSE_MS", 1000, 0));
  return settings;
}

bool IsUpdateFileName(std::string_view Name) {
  return !Name.starts_with('.') && Name.size() > kUpdateExtension.size() &&
         EqualsNoCase(Name.substr(Name.size() - kUpdateExtension.size()), kUpdateExtension);
}

void InstallUpdates(const TInstallSettings& Settings) {
  // The listing first: renaming while a listing is read may show an entry twice or never.
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(Utf8Path(Settings.Folder), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (it->is_directory(typeError)) continue;
    const std::string name = Utf8Text(it->path().filename());
    if (IsUpdateFileName(name)) names.push_back(name);
  }
  for (const std::string& name : names) {
    const std::string updateFile = Settings.Folder + name;
    const std::string target = Settings.Folder + name.substr(0, name.size() - kUpdateExtension.size());
    for (int attempt = 1; attempt <= Settings.Tries; ++attempt) {
      // A running program's file could be renamed over, but it would go on as
      // the old version beside the new one: it is in use until it has ended.
      if (!IsRunningProgram(target)) {
        // One rename puts the new file in the target's place: no moment without it.
        std::error_code renameError;
        ReplaceFileByRename(updateFile, target, renameError);
        if (!renameError) break;
      }
      if (attempt < Settings.Tries) std::this_thread::sleep_for(Settings.Pause);
    }
  }
}

std::vector<std::string> RestartArguments(std::string_view Folder) {
  return {std::string(Folder) + ExecutableName("tavrin"), "updatecomplete"};
}

}  // namespace tavrin
