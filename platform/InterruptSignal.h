// Ctrl-C for a running job: the first SIGINT, SIGTERM or SIGHUP only raises a
// flag that the main thread turns into the job's stop request; a second one
// ends the program at once with status 130. A closed stdout (SIGPIPE) is not
// fatal while it lives: the job goes on and its file is finished.
#pragma once

namespace tavrin {

class TInterruptSignal {
public:
  // Installs the handlers; the previous ones come back on destruction.
  TInterruptSignal();
  ~TInterruptSignal();
  TInterruptSignal(const TInterruptSignal&) = delete;
  TInterruptSignal& operator=(const TInterruptSignal&) = delete;

  // True once after the first stop signal arrived.
  bool TakeRequest();
};

// Keeps the stop signals away from the threads started while it lives (they
// inherit the mask), so only the main thread ever runs the handler and no
// download of the job's thread is cut short by it.
class TBlockInterruptForNewThreads {
public:
  TBlockInterruptForNewThreads();
  ~TBlockInterruptForNewThreads();
  TBlockInterruptForNewThreads(const TBlockInterruptForNewThreads&) = delete;
  TBlockInterruptForNewThreads& operator=(const TBlockInterruptForNewThreads&) = delete;
};

}  // namespace tavrin
