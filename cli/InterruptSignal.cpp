/*
 * Turns Ctrl-C into a flag that the running command polls, while a second press ends the process
 * at once.
 */
#include "cli/InterruptSignal.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace tavrin::cli {

namespace {

// Touched from the signal handler, so lock-free atomics only.
std::atomic<int> interruptCount{0};
std::atomic<bool> requestPending{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

// One slot for the handler to restore, so only one TInterruptSignal may live at a time.
struct sigaction previousAction;

extern "C" void OnInterrupt(int) {
  // TakeRequest clears the flag but not this count, so a second SIGINT exits even after the first
  // was taken; 130 is 128 + SIGINT (2).
  if (interruptCount.fetch_add(1) > 0) ::_exit(130);
  requestPending.store(true);
}

}  // namespace

TInterruptSignal::TInterruptSignal() {
  interruptCount.store(0);
  requestPending.store(false);
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &action, &previousAction);
}

TInterruptSignal::~TInterruptSignal() { ::sigaction(SIGINT, &previousAction, nullptr); }

bool TInterruptSignal::TakeRequest() { return requestPending.exchange(false); }

// A new thread inherits its creator's signal mask, so threads started during this object's life
// leave SIGINT to the others.
TBlockInterruptForNewThreads::TBlockInterruptForNewThreads() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

TBlockInterruptForNewThreads::~TBlockInterruptForNewThreads() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace tavrin::cli
