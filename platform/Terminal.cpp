#include "platform/Terminal.h"

#include <unistd.h>

namespace tavrin {

bool StderrIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace tavrin
