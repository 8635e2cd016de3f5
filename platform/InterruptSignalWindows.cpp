#include "platform/InterruptSignal.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>

namespace tavrin {

namespace {

std::atomic<int> interruptCount{0};
std::atomic<bool> requestPending{false};

// Runs on a thread of its own that the system starts for each event.
BOOL WINAPI OnConsoleEvent(DWORD Event) {
  switch (Event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      if (interruptCount.fetch_add(1) > 0) std::_Exit(130);
      requestPending.store(true);
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      // The console goes away: the process ends when this returns, so the job
      // is asked to stop and given the time the system allows to finish.
      if (interruptCount.fetch_add(1) > 0) std::_Exit(130);
      requestPending.store(true);
      ::Sleep(INFINITE);
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

TInterruptSignal::TInterruptSignal() {
  interruptCount.store(0);
  requestPending.store(false);
  ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

TInterruptSignal::~TInterruptSignal() { ::SetConsoleCtrlHandler(OnConsoleEvent, FALSE); }

bool TInterruptSignal::TakeRequest() { return requestPending.exchange(false); }

// Console events never interrupt a thread here: each comes on a thread of its own.
TBlockInterruptForNewThreads::TBlockInterruptForNewThreads() = default;
TBlockInterruptForNewThreads::~TBlockInterruptForNewThreads() = default;

}  // namespace tavrin
