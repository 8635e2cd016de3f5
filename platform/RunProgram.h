// Starting another program, as both programs start each other for an update.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

// Starts the program named at the start of CommandLine and returns at once: the
// line is split as Windows splits a command line (quote a program path that holds
// blanks), the program gets the caller's environment and folder, a session of its
// own, no open file of the caller and /dev/null as its standard files. Whether it
// could be started is not reported. Show has no meaning here: a program without a
// window shows none, one with a window shows it as it starts.
void RunProgram(std::string_view CommandLine, bool Show);
// The same with the arguments as they are (the program's path first): nothing
// in a path, not even a quote, is taken apart again.
void RunProgram(const std::vector<std::string>& Arguments, bool Show);
// The arguments of a command line as a Windows program receives them (argv[0] first).
std::vector<std::string> SplitCommandLine(std::string_view CommandLine);
// The command line that a Windows program splits back into Arguments (the
// program's path first, quoted; then each argument, quoted where it must be).
std::string QuoteCommandLine(const std::vector<std::string>& Arguments);

}  // namespace tavrin
