// The backup web server and the web address check from the command line.
#pragma once

#include <string>
#include <string_view>

#include "cli/ConsolePrinter.h"

namespace tavrin::cli {

// Serves AppPath()/webroot on every IPv4 address at Port, prints each backup
// file's URL and size, and runs until Ctrl-C, SIGTERM or SIGHUP; 0 then, 1
// when the server cannot start.
int RunServeCommand(int Port, TConsolePrinter& Printer);

// Prints the address the maker's service names for Port; 1 when it names none.
int RunAddressCommand(int Port, TConsolePrinter& Printer);

// "http://ADDRESS:PORT/blog/NAME" with the name percent-encoded.
std::string BackupFileUrl(std::string_view Address, int Port, std::string_view FileName);

}  // namespace tavrin::cli
