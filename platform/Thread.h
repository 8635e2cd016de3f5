// A worker thread that is created suspended, runs Execute once, has a terminate
// flag the owner may set, and runs its end handler on the main thread through
// the dispatcher the front end installs. The object keeps itself alive while it
// runs and is freed when the last owner lets go after the end handler ran.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace tavrin {

// Runs a task on the main thread; installed once by the front end.
using TMainThreadDispatcher = std::function<void(std::function<void()> Task)>;
void SetMainThreadDispatcher(TMainThreadDispatcher Dispatcher);

class TThread : public std::enable_shared_from_this<TThread> {
public:
  TThread();
  virtual ~TThread();
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;

  // Starts the suspended thread; the object then lives at least until its end handler ran.
  void Resume();
  // Asks the thread to stop; Execute polls Terminated().
  void Terminate() { terminated_.store(true); }
  bool Terminated() const { return terminated_.load(); }
  // Blocks until Execute has returned (not until the end handler ran).
  void WaitFor();
  bool Finished() const;

  // Runs on the main thread after Execute returned.
  std::function<void(TThread& Sender)> OnTerminate;

protected:
  virtual void Execute() = 0;

private:
  void Run(std::shared_ptr<TThread> Self);

  std::atomic<bool> terminated_{false};
  mutable std::mutex mutex_;
  std::condition_variable finishedCv_;
  bool started_ = false;
  bool finished_ = false;
};

}  // namespace tavrin
