#include "cli/CheckCommand.h"

#include "backup/BackupCheck.h"
#include "backup/MarkdownCheck.h"
#include "backup/WxrCheck.h"

namespace tavrin::cli {

int RunCheckCommand(const std::string& Path, TConsolePrinter& Printer) {
  if (IsMarkdownFolder(Path)) {
    const TMarkdownCheck check = CheckMarkdownFolder(Path);
    for (const auto& line : MarkdownCheckReport(check)) Printer.Log(line);
    return check.BuildsWhole() ? ExitImportsWhole : ExitWouldLose;
  }
  // The file says what it is: a WordPress export or a Tattertools backup.
  const TBackupCheck check = IsWxrFile(Path) ? CheckWxrFile(Path) : CheckBackupFile(Path);
  for (const auto& line : BackupCheckReport(check)) Printer.Log(line);
  return check.ImportsWhole() ? ExitImportsWhole : ExitWouldLose;
}

}  // namespace tavrin::cli
