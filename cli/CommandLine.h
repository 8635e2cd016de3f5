// What the user asked for on the command line, checked before any work starts.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "backup/JobParameters.h"

namespace tavrin::cli {

using tavrin::TJobParameters;

enum class TCliAction { Backup, Check, Serve, Address, ShowHelp, ShowVersion, UsageError };

struct TCommandLine {
  TCliAction Action = TCliAction::UsageError;
  TJobParameters Backup;  // as the backup command fills them
  std::string Error;  // one line for the user when Action is UsageError
  std::string CheckFile = {};  // the backup file to check
  int Port = 8080;             // serve and address
};

// Args without the program name. Texts are made valid UTF-8 so that a stray
// byte in a title cannot break the backup file.
TCommandLine ParseCommandLine(std::span<const std::string_view> Args);

// The usage text printed by --help.
std::string_view UsageText();

}  // namespace tavrin::cli
