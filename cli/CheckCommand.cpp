#include "cli/CheckCommand.h"

#include <filesystem>

#include "formats/tattertools/TattertoolsCheck.h"
#include "formats/markdown/MarkdownCheck.h"
#include "formats/wordpress/WxrCheck.h"
#include "formats/wordpress/WxrPartNames.h"
#include "formats/wordpress/WxrSetCheck.h"
#include "platform/Utf8Path.h"

namespace tavrin::cli {

int RunCheckCommand(const std::string& Path, TConsolePrinter& Printer) {
  std::error_code ec;
  if (!std::filesystem::exists(Utf8Path(Path), ec)) {
    Printer.Problem("파일이 없습니다: " + Path);
    return ExitWouldLose;
  }
  if (IsMarkdownFolder(Path)) {
    const TMarkdownCheck check = CheckMarkdownFolder(Path);
    for (const auto& line : MarkdownCheckReport(check)) Printer.Log(line);
    return check.BuildsWhole() ? ExitImportsWhole : ExitWouldLose;
  }
  // A part of a WordPress export in parts is checked with the other parts, as they are imported.
  if (const auto part = ParseWxrPartPath(Path); part && IsWxrFile(Path)) {
    const std::vector<std::string> parts = FindWxrParts(part->WholePath);
    // A lone file of another name that only looks numbered is checked alone.
    if (parts.size() > 1 || Path.ends_with(".wordpress.xml")) {
      Printer.Log("나뉜 워드프레스 파일을 함께 검사합니다: " + std::to_string(parts.size()) + "개");
      const TBackupCheck check = CheckWxrParts(parts);
      for (const auto& line : BackupCheckReport(check)) Printer.Log(line);
      return check.ImportsWhole() ? ExitImportsWhole : ExitWouldLose;
    }
  }
  // The file says what it is: a WordPress export or a Tattertools backup.
  const TBackupCheck check = IsWxrFile(Path) ? CheckWxrFile(Path) : CheckTattertoolsFile(Path);
  for (const auto& line : BackupCheckReport(check)) Printer.Log(line);
  return check.ImportsWhole() ? ExitImportsWhole : ExitWouldLose;
}

}  // namespace tavrin::cli
