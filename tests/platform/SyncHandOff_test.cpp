/*
 * Checks a hand-off that carries a task from a job's thread to a receiver's thread and blocks the
 * job until the task has run or the hand-off closes. The first test drains a real queue on the
 * test's thread; the second only collects the posted tasks, so that nothing but Close can end the
 * wait.
 */
#include "platform/SyncHandOff.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/MainThreadQueue.h"

namespace tavrin {
namespace {

struct Received {
  int Kind;
  std::string Text;
  std::thread::id On;
};

TEST(SyncHandOff, TasksRunOnTheReceiverThreadBeforeRunReturns) {
  TMainThreadQueue queue;
  std::vector<Received> received;
  TSyncHandOff handOff([&queue](std::function<void()> Task) { queue.Post(std::move(Task)); });
  std::atomic<int> returned{0};
  std::vector<size_t> seenOnReturn;
  std::vector<bool> ran;
  std::thread job([&] {
    for (int i = 0; i < 3; ++i) {
      // The text dies right after the call, as the job's texts do.
      std::string text = "줄 " + std::to_string(i);
      ran.push_back(handOff.Run([&received, &text, i] {
        received.push_back({i % 2, text, std::this_thread::get_id()});
      }));
      // A task run after Run had returned would copy a row of # here, and the Text check below
      // would fail.
      text.assign(text.size(), '#');
      // No lock is needed to read received: Run has returned, and the next task is not posted
      // before the next call.
      seenOnReturn.push_back(received.size());
      ++returned;
    }
  });
  queue.RunUntil([&] { return returned == 3; });
  job.join();
  ASSERT_EQ(received.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(received[i].Kind, static_cast<int>(i % 2));
    EXPECT_EQ(received[i].Text, "줄 " + std::to_string(i));
    EXPECT_EQ(received[i].On, std::this_thread::get_id());
    EXPECT_EQ(seenOnReturn[i], i + 1) << "Run returned before its task had run";
    EXPECT_TRUE(ran[i]);
  }
}

TEST(SyncHandOff, CloseReleasesAWaitingJobAndDropsQueuedTasks) {
  // The receiver keeps the posted tasks and never runs them while the job waits:
  // without Close the job would hang.
  std::mutex mutex;
  std::vector<std::function<void()>> posted;
  std::atomic<bool> queued{false};
  int handled = 0;
  auto handOff = std::make_unique<TSyncHandOff>([&](std::function<void()> Task) {
    std::lock_guard lock(mutex);
    posted.push_back(std::move(Task));
    queued = true;
  });
  std::atomic<bool> returned{false};
  // Starts true, so the false expected below can only come from Run.
  std::atomic<bool> ran{true};
  std::thread job([&] {
    ran = handOff->Run([&handled] { ++handled; });
    returned = true;
  });
  while (!queued) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // queued is set while Run is still posting, so this pause gives a Run that fails to wait time to
  // show it.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(returned) << "Run must wait for the receiver";
  handOff->Close();
  job.join();
  EXPECT_TRUE(returned);
  EXPECT_FALSE(ran) << "a task released by Close did not run";

  EXPECT_FALSE(handOff->Run([&handled] { ++handled; }));  // returns at once, posts nothing
  // Destroyed before the kept task is called, while handled, which the task refers to, still
  // lives.
  handOff.reset();
  std::lock_guard lock(mutex);
  EXPECT_EQ(posted.size(), 1u);
  for (auto& task : posted) task();  // a task that outlives its hand-off does nothing
  EXPECT_EQ(handled, 0);
}

}  // namespace
}  // namespace tavrin
