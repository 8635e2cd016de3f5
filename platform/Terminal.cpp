#include "platform/Terminal.h"

#include <unistd.h>

namespace tavrin {

bool StderrIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

// Terminals here take the bytes as the locale says, UTF-8 on every current system.
TUtf8Terminal::TUtf8Terminal() = default;
TUtf8Terminal::~TUtf8Terminal() = default;

std::vector<std::string> ProgramArguments(int Count, char** Values) {
  return Count > 1 ? std::vector<std::string>(Values + 1, Values + Count) : std::vector<std::string>();
}

}  // namespace tavrin
