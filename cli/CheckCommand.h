// Says whether a backup file will import whole.
#pragma once

#include <string>

#include "cli/ConsolePrinter.h"

namespace tavrin::cli {

constexpr int ExitImportsWhole = 0;
constexpr int ExitWouldLose = 1;

// Prints the check's report on stdout; 0 when the file imports whole, else 1.
int RunCheckCommand(const std::string& Path, TConsolePrinter& Printer);

}  // namespace tavrin::cli
