// tavrin-cli: one backup job, the check of a backup file, the backup web server
// or the web address check, from the command line.
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/BackupCommand.h"
#include "cli/CheckCommand.h"
#include "cli/CommandLine.h"
#include "cli/ConsolePrinter.h"
#include "cli/ServeCommand.h"
#include "platform/HomeFolder.h"
#include "platform/Terminal.h"

// Every action but Backup finishes inside the switch, and its return value becomes the process's
// exit code.
int main(int argc, char** argv) {
  using namespace tavrin::cli;
  const tavrin::TUtf8Terminal terminal;
  // The views in args point into these strings, so the vector must stay alive and unchanged while
  // args is in use.
  const std::vector<std::string> arguments = tavrin::ProgramArguments(argc, argv);
  const std::vector<std::string_view> args(arguments.begin(), arguments.end());
  TCommandLine commandLine = ParseCommandLine(args);
  switch (commandLine.Action) {
    case TCliAction::ShowHelp:
      std::fwrite(UsageText().data(), 1, UsageText().size(), stdout);
      std::printf("\n작업 폴더 (config.ini, temp, webroot): %s\n", tavrin::THomeFolder::Current().Root().c_str());
      return ExitCompleted;
    case TCliAction::ShowVersion:
      std::printf("tavrin-cli %s\n", TAVRIN_VERSION);
      return ExitCompleted;
    case TCliAction::UsageError:
      std::fprintf(stderr, "tavrin-cli: %s\n", commandLine.Error.c_str());
      return ExitUsage;
    case TCliAction::Check: {
      // With false the printer's Status returns before it draws, so this command shows only its
      // Log and Problem lines.
      TConsolePrinter printer(stdout, stderr, false);
      return RunCheckCommand(commandLine.CheckFile, printer);
    }
    case TCliAction::Serve: {
      TConsolePrinter printer(stdout, stderr, false);
      return RunServeCommand(commandLine.Port, printer);
    }
    case TCliAction::Address: {
      TConsolePrinter printer(stdout, stderr, false);
      return RunAddressCommand(commandLine.Port, printer);
    }
    // The one case that leaves the switch: its printer alone asks whether stderr is a terminal, to
    // decide on a status line.
    case TCliAction::Backup:
      break;
  }
  TConsolePrinter printer(stdout, stderr, TConsolePrinter::StatusWanted());
  // The parameters are moved out, so commandLine.Backup must not be read after this call.
  return RunBackupCommand(std::move(commandLine.Backup), printer);
}
