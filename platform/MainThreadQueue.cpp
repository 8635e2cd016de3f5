#include "platform/MainThreadQueue.h"

#include <utility>

namespace tavrin {

// Notified under the lock: once the main thread has taken the last task it may
// destroy the queue at once, and a notify after unlocking would touch a dead object.
void TMainThreadQueue::Post(std::function<void()> Task) {
  std::lock_guard lock(mutex_);
  tasks_.push_back(std::move(Task));
  cv_.notify_all();
}

void TMainThreadQueue::Wake() {
  std::lock_guard lock(mutex_);
  woken_ = true;
  cv_.notify_all();
}

void TMainThreadQueue::RunUntil(const std::function<bool()>& Done) {
  while (!Done()) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      cv_.wait_for(lock, std::chrono::milliseconds(100), [this] { return !tasks_.empty() || woken_; });
      woken_ = false;
      if (tasks_.empty()) continue;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task();
  }
}

void TMainThreadQueue::RunPending(std::chrono::milliseconds Timeout) {
  std::deque<std::function<void()>> batch;
  {
    std::unique_lock lock(mutex_);
    cv_.wait_for(lock, Timeout, [this] { return !tasks_.empty(); });
    batch.swap(tasks_);
  }
  for (auto& task : batch) task();
}

}  // namespace tavrin
