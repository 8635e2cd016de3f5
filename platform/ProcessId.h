// Processes by their number, as the names of working files carry them.
#pragma once

namespace tavrin {

int ThisProcessId();
// False only when no process of that number runs: one that may not be asked
// (another user's) counts as running.
bool ProcessMayBeRunning(int Id);

}  // namespace tavrin
