// Synchronous hand-off of a task to a receiver thread (a window's event loop):
// Run posts the task there and waits until it has run. Close() releases every
// waiting caller at once and drops what is still queued, so a receiver that
// is going away never deadlocks with a job blocked in Run.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace tavrin {

class TSyncHandOff {
public:
  // Poster queues a task on the receiver's thread.
  using TPoster = std::function<void(std::function<void()> Task)>;

  explicit TSyncHandOff(TPoster Poster);
  ~TSyncHandOff();
  TSyncHandOff(const TSyncHandOff&) = delete;
  TSyncHandOff& operator=(const TSyncHandOff&) = delete;

  // Any thread but the receiver's; returns once Task has run on the receiver's
  // thread (true) or Close() was called (false: Task may never run). Task may
  // use what the caller holds only while it runs before Close: Close is the
  // receiver's own, so it never comes while a task runs.
  bool Run(std::function<void()> Task);
  // Receiver's thread only; afterwards Run returns at once and queued tasks are dropped.
  void Close();

private:
  struct TState {
    std::mutex Mutex;
    std::condition_variable Handled;
    bool Closed = false;
  };
  std::shared_ptr<TState> state_;
  TPoster poster_;
};

}  // namespace tavrin
