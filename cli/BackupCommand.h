// Runs one backup job in the foreground and says how it ended.
#pragma once

#include "cli/CommandLine.h"
#include "cli/ConsolePrinter.h"

namespace tavrin::cli {

constexpr int ExitCompleted = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;
constexpr int ExitWithLosses = 3;
constexpr int ExitCancelled = 130;

// Loads config.ini, readies the home folder, runs the job until its end
// handler ran, prints the result and returns the exit status.
int RunBackupCommand(TJobParameters Parameters, TConsolePrinter& Printer);

}  // namespace tavrin::cli
