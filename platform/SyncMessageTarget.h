// Synchronous delivery of a job's lines to a receiver thread (a window's event
// loop): Deliver posts the line to the receiver and waits until it has been
// handled there. Close() releases every waiting job at once and drops what is
// still queued, so a receiver that is going away never deadlocks with a job
// blocked in Deliver.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/MessageTarget.h"

namespace tavrin {

class TSyncMessageTarget : public TMessageTarget {
public:
  // Runs Handler on the receiver's thread; Poster queues a task there.
  using THandler = std::function<void(int Message, const std::string& Text)>;
  using TPoster = std::function<void(std::function<void()> Task)>;

  TSyncMessageTarget(TPoster Poster, THandler Handler);
  ~TSyncMessageTarget() override;
  TSyncMessageTarget(const TSyncMessageTarget&) = delete;
  TSyncMessageTarget& operator=(const TSyncMessageTarget&) = delete;

  // Any thread but the receiver's; returns once the line was handled or Close() was called.
  void Deliver(int Message, const void* Job, std::string_view Text) override;
  // Receiver's thread only; afterwards Deliver returns at once and queued lines are dropped.
  void Close();

private:
  struct TState {
    std::mutex Mutex;
    std::condition_variable Handled;
    bool Closed = false;
    THandler Handler;
  };
  std::shared_ptr<TState> state_;
  TPoster poster_;
};

}  // namespace tavrin
