// A main-thread task queue for front ends without a toolkit event loop: worker
// threads post, the main thread runs the tasks.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace tavrin {

class TMainThreadQueue {
public:
  void Post(std::function<void()> Task);
  // Runs queued tasks until Done() holds, waiting for new ones in between.
  void RunUntil(const std::function<bool()>& Done);
  // Runs what is queued now, waiting at most Timeout for the first task.
  void RunPending(std::chrono::milliseconds Timeout = std::chrono::milliseconds(0));
  // Wakes RunUntil so it looks at its condition again.
  void Wake();

private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> tasks_;
  bool woken_ = false;
};

}  // namespace tavrin
