/*
 * Picks the checker that fits the path, prints its report line by line and turns the verdict into
 * the exit status. A path that does not exist gets the same status as a backup that would lose
 * something.
 */
#include "cli/CheckCommand.h"

#include <filesystem>

#include "formats/tattertools/TattertoolsCheck.h"
#include "formats/markdown/MarkdownCheck.h"
#include "formats/wordpress/WxrCheck.h"
#include "platform/Utf8Path.h"

namespace tavrin::cli {

int RunCheckCommand(const std::string& Path, TConsolePrinter& Printer) {
  std::error_code ec;
  // With an error_code the lookup does not throw, so one that fails counts as a missing file.
  if (!std::filesystem::exists(Utf8Path(Path), ec)) {
    Printer.Problem("파일이 없습니다: " + Path);
    return ExitWouldLose;
  }
  if (IsMarkdownFolder(Path)) {
    const TMarkdownCheck check = CheckMarkdownFolder(Path);
    for (const auto& line : MarkdownCheckReport(check)) Printer.Log(line);
    return check.BuildsWhole() ? ExitImportsWhole : ExitWouldLose;
  }
  // The file says what it is: a WordPress export or a Tattertools backup.
  const TBackupCheck check = IsWxrFile(Path) ? CheckWxrFile(Path) : CheckTattertoolsFile(Path);
  for (const auto& line : BackupCheckReport(check)) Printer.Log(line);
  return check.ImportsWhole() ? ExitImportsWhole : ExitWouldLose;
}

}  // namespace tavrin::cli
