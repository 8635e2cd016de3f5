// The program's console: whether the error output is a terminal, where a
// status line may be rewritten in place, and what the console needs to show
// the program's UTF-8 text.
#pragma once

#include <string>
#include <vector>

namespace tavrin {

bool StderrIsTerminal();

// While it lives, the console shows UTF-8 as text (Windows' console takes
// its own code page otherwise, and Korean comes out garbled); the console's
// setting comes back after. Nothing to do elsewhere.
class TUtf8Terminal {
public:
  TUtf8Terminal();
  ~TUtf8Terminal();
  TUtf8Terminal(const TUtf8Terminal&) = delete;
  TUtf8Terminal& operator=(const TUtf8Terminal&) = delete;

private:
  unsigned previousCodePage_ = 0;
};

// The program's arguments in UTF-8, argv[0] left out: on Windows read from
// the system's wide command line, so that Korean arguments arrive whole
// whatever the code page.
std::vector<std::string> ProgramArguments(int Count, char** Values);

}  // namespace tavrin
