#include "platform/ProcessId.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace tavrin {

int ThisProcessId() { return static_cast<int>(::getpid()); }

bool ProcessMayBeRunning(int Id) { return ::kill(Id, 0) == 0 || errno != ESRCH; }

}  // namespace tavrin
