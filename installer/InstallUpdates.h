// The installer's work: every update file of the folder renamed over its
// target, so that the target is never missing, with a bounded wait for a target
// that cannot be replaced yet.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

struct TInstallSettings {
  std::string Folder;  // ends with "/"
  int Tries = 60;      // per update file (TAVRIN_INSTALL_TRIES)
  std::chrono::milliseconds Pause{1000};  // between two tries (TAVRIN_INSTALL_PAUSE_MS)

  // Folder is the installer's own; tries and pause from the environment.
  static TInstallSettings ForThisProgram();
};

// "x.update" in any letter case, not a dot file: the name of an update file.
bool IsUpdateFileName(std::string_view Name);


// Replaces the target of each update file in Folder; an update file whose
// target stays unreplaceable for all tries is left for the next run.
void InstallUpdates(const TInstallSettings& Settings);

// The main program in Folder with the argument that tells it an update ran.
std::vector<std::string> RestartArguments(std::string_view Folder);

}  // namespace tavrin
