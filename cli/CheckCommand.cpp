#include "cli/CheckCommand.h"

#include <filesystem>

#include "backup/BackupCheck.h"

namespace tavrin::cli {

int RunCheckCommand(const std::string& Path, TConsolePrinter& Printer) {
  std::error_code ec;
  if (!std::filesystem::exists(Path, ec)) {
    Printer.Problem("파일이 없습니다: " + Path);
    return ExitWouldLose;
  }
  const TBackupCheck check = CheckBackupFile(Path);
  for (const auto& line : BackupCheckReport(check)) Printer.Log(line);
  return check.ImportsWhole() ? ExitImportsWhole : ExitWouldLose;
}

}  // namespace tavrin::cli
