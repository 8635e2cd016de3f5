// update: started by the update check after it has downloaded update files. It
// waits for the program to end, puts the update files of its own folder in
// place and starts the program again. It shows nothing and asks nothing.
#include <chrono>
#include <exception>
#include <thread>

#include "installer/InstallUpdates.h"
#include "platform/ReplaceFile.h"
#include "platform/RunProgram.h"

int main() {
  using namespace std::chrono_literals;
  std::this_thread::sleep_for(1000ms);
  const tavrin::TInstallSettings settings = tavrin::TInstallSettings::ForThisProgram();
  // What an earlier update had to set aside while it ran has ended by now.
  tavrin::RemoveReplacedFiles(settings.Folder);
  try {
    tavrin::InstallUpdates(settings);
  } catch (const std::exception&) {
    // Whatever could not be installed waits for the next run; the program starts anyway.
  }
  tavrin::RunProgram(tavrin::RestartArguments(settings.Folder), true);
  return 0;
}
