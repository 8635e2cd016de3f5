#include "platform/InterruptSignal.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <iterator>

namespace tavrin {

namespace {

// Touched from the signal handler, so lock-free atomics only.
std::atomic<int> interruptCount{0};
std::atomic<bool> requestPending{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previousActions[std::size(StopSignals)];
struct sigaction previousPipeAction;

extern "C" void OnInterrupt(int) {
  if (interruptCount.fetch_add(1) > 0) ::_exit(130);
  requestPending.store(true);
}

sigset_t StopSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int number : StopSignals) sigaddset(&set, number);
  return set;
}

}  // namespace

TInterruptSignal::TInterruptSignal() {
  interruptCount.store(0);
  requestPending.store(false);
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  action.sa_mask = StopSignalSet();
  action.sa_flags = SA_RESTART;
  for (size_t i = 0; i < std::size(StopSignals); ++i) ::sigaction(StopSignals[i], &action, &previousActions[i]);
  // A reader that went away (`| head`) makes writes fail instead of ending the run.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, &previousPipeAction);
}

TInterruptSignal::~TInterruptSignal() {
  for (size_t i = 0; i < std::size(StopSignals); ++i) ::sigaction(StopSignals[i], &previousActions[i], nullptr);
  ::sigaction(SIGPIPE, &previousPipeAction, nullptr);
}

bool TInterruptSignal::TakeRequest() { return requestPending.exchange(false); }

TBlockInterruptForNewThreads::TBlockInterruptForNewThreads() {
  const sigset_t set = StopSignalSet();
  ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

TBlockInterruptForNewThreads::~TBlockInterruptForNewThreads() {
  const sigset_t set = StopSignalSet();
  ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace tavrin
