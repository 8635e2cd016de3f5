#include "platform/SyncHandOff.h"

#include <utility>

namespace tavrin {

TSyncHandOff::TSyncHandOff(TPoster Poster) : state_(std::make_shared<TState>()), poster_(std::move(Poster)) {}

TSyncHandOff::~TSyncHandOff() { Close(); }

bool TSyncHandOff::Run(std::function<void()> Task) {
  // This hand-off's own flag; shared with the queued task, which may outlive this call.
  auto done = std::make_shared<bool>(false);
  {
    std::lock_guard lock(state_->Mutex);
    if (state_->Closed) return false;
  }
  poster_([state = state_, done, task = std::move(Task)] {
    {
      std::lock_guard lock(state->Mutex);
      if (state->Closed) return;
    }
    // The caller still waits: what the task reads of it is valid.
    task();
    {
      std::lock_guard lock(state->Mutex);
      *done = true;
    }
    state->Handled.notify_all();
  });
  std::unique_lock lock(state_->Mutex);
  state_->Handled.wait(lock, [&] { return *done || state_->Closed; });
  return *done;
}

void TSyncHandOff::Close() {
  {
    std::lock_guard lock(state_->Mutex);
    state_->Closed = true;
  }
  state_->Handled.notify_all();
}

}  // namespace tavrin
