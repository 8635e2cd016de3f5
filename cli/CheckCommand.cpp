#include "cli/CheckCommand.h"

#include "backup/BackupCheck.h"

namespace tavrin::cli {

int RunCheckCommand(const std::string& Path, TConsolePrinter& Printer) {
  const TBackupCheck check = CheckBackupFile(Path);
  for (const auto& line : BackupCheckReport(check)) Printer.Log(line);
  return check.ImportsWhole() ? ExitImportsWhole : ExitWouldLose;
}

}  // namespace tavrin::cli
