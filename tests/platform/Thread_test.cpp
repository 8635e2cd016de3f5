#include "platform/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "platform/MainThreadQueue.h"

namespace tavrin {
namespace {

class CountingThread : public TThread {
public:
  std::thread::id RanOn;
  int Polls = 0;
  bool* Destroyed = nullptr;
  ~CountingThread() override {
    if (Destroyed) *Destroyed = true;
  }

protected:
  void Execute() override {
    RanOn = std::this_thread::get_id();
    while (!Terminated() && Polls < 1000000) {
      ++Polls;
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  }
};

TEST(TThread, RunsSuspendedUntilResumedStopsOnTerminateAndEndsOnTheMainThread) {
  TMainThreadQueue queue;
  SetMainThreadDispatcher([&queue](std::function<void()> Task) { queue.Post(std::move(Task)); });
  bool destroyed = false;
  bool ended = false;
  std::thread::id endedOn;
  {
    auto thread = std::make_shared<CountingThread>();
    thread->Destroyed = &destroyed;
    thread->OnTerminate = [&](TThread&) {
      ended = true;
      endedOn = std::this_thread::get_id();
    };
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(thread->Polls, 0);  // created suspended
    thread->Resume();
    thread->Terminate();
    thread->WaitFor();
    EXPECT_TRUE(thread->Finished());
    EXPECT_NE(thread->RanOn, std::this_thread::get_id());
  }
  // Nobody holds the thread now, yet it lives until its end handler has run here.
  EXPECT_FALSE(destroyed);
  EXPECT_FALSE(ended);
  queue.RunUntil([&] { return destroyed; });
  EXPECT_TRUE(ended);
  EXPECT_EQ(endedOn, std::this_thread::get_id());
  SetMainThreadDispatcher(nullptr);
}

TEST(TMainThreadQueue, MayGoAsSoonAsItsLastTaskHasRun) {
  // The main thread frees the queue the moment the worker's task has run; the
  // worker's Post must be done with the queue by then.
  for (int round = 0; round < 200; ++round) {
    auto queue = std::make_unique<TMainThreadQueue>();
    std::atomic<bool> ran{false};
    std::thread worker([&queue, &ran] { queue->Post([&ran] { ran = true; }); });
    while (!ran.load()) queue->RunPending(std::chrono::milliseconds(10));
    queue.reset();
    worker.join();
  }
}

}  // namespace
}  // namespace tavrin
