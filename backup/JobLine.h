// The kinds of line a backup job reports to its TJobReceiver.
#pragma once

namespace tavrin {

enum class TJobLine {
  Status,   // the one line that says where the run stands, shown in place of the last
  Log,      // a line of what was done
  Problem,  // a line of what went wrong or was lost
};

}  // namespace tavrin
