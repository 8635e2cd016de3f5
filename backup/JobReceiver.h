// Where a job's lines go: one synchronous receive that returns when the
// receiver has handled the line. The text is valid only during the call.
#pragma once

#include <string_view>

#include "backup/JobLine.h"

namespace tavrin {

class TJobReceiver {
public:
  virtual ~TJobReceiver() = default;
  // Called from the job's thread.
  virtual void Receive(TJobLine Line, std::string_view Text) = 0;
};

}  // namespace tavrin
