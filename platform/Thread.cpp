/*
 * Runs Execute on a detached std::thread, marks the object finished, wakes the waiters and then
 * hands the end handler to the dispatcher. Each object's own mutex guards its started and finished
 * flags, while one process-wide mutex guards the shared dispatcher. Resume needs the object to be
 * owned by a shared_ptr, since it calls shared_from_this.
 */
#include "platform/Thread.h"

#include <stdexcept>
#include <thread>
#include <utility>

namespace tavrin {

namespace {
std::mutex dispatcherMutex;
TMainThreadDispatcher mainDispatcher;
}  // namespace

void SetMainThreadDispatcher(TMainThreadDispatcher Dispatcher) {
  std::lock_guard lock(dispatcherMutex);
  mainDispatcher = std::move(Dispatcher);
}

TThread::TThread() = default;
TThread::~TThread() = default;

void TThread::Resume() {
  {
    std::lock_guard lock(mutex_);
    if (started_) return;
    started_ = true;
  }
  // The running thread owns a reference, so the object outlives its own work.
  std::thread(&TThread::Run, this, shared_from_this()).detach();
}

void TThread::Run(std::shared_ptr<TThread> Self) {
  try {
    Execute();
  } catch (...) {
    // Execute reports its own failures; nothing may escape a thread.
  }
  {
    std::lock_guard lock(mutex_);
    finished_ = true;
  }
  finishedCv_.notify_all();
  // Copied so that the lock is not held while the task runs. With no dispatcher set, the end
  // handler runs on the worker thread.
  TMainThreadDispatcher dispatcher;
  {
    std::lock_guard lock(dispatcherMutex);
    dispatcher = mainDispatcher;
  }
  auto done = [self = std::move(Self)]() mutable {
    if (self->OnTerminate) self->OnTerminate(*self);
    self.reset();
  };
  if (dispatcher)
    dispatcher(std::move(done));
  else
    done();
}

void TThread::WaitFor() {
  std::unique_lock lock(mutex_);
  // A thread that was never started returns at once instead of blocking forever.
  finishedCv_.wait(lock, [this] { return finished_ || !started_; });
}

bool TThread::Finished() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

}  // namespace tavrin
