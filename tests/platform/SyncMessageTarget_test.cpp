/*
 * Checks a message target that passes lines of text from a job's thread to a handler on the
 * receiver's thread, holding the job in Deliver until the line is handled or the target is closed.
 * One test pumps a queue on its own thread and compares what arrived. The other keeps the posted
 * tasks unrun, closes the target under the waiting job, and calls them after the target is gone.
 */
#include "platform/SyncMessageTarget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "backup/JobMessages.h"
#include "platform/MainThreadQueue.h"

namespace tavrin {
namespace {

struct Received {
  int Message;
  std::string Text;
  std::thread::id On;
};

TEST(SyncMessageTarget, LinesAreHandledOnTheReceiverThreadBeforeDeliverReturns) {
  TMainThreadQueue queue;
  std::vector<Received> received;
  TSyncMessageTarget target([&queue](std::function<void()> Task) { queue.Post(std::move(Task)); },
                            [&received](int Message, const std::string& Text) {
                              received.push_back({Message, Text, std::this_thread::get_id()});
                            });
  std::atomic<int> returned{0};
  std::vector<size_t> seenOnReturn;
  std::thread job([&] {
    for (int i = 0; i < 3; ++i) {
      // The text dies right after the call, as the job's texts do.
      std::string text = "줄 " + std::to_string(i);
      // The remainder is taken before the sum, so the three messages are WM_JOB_LOG, WM_JOB_LOG +
      // 1 and WM_JOB_LOG again.
      target.Deliver(WM_JOB_LOG + i % 2, nullptr, text);
      text.assign(text.size(), '#');
      seenOnReturn.push_back(received.size());
      ++returned;
    }
  });
  queue.RunUntil([&] { return returned == 3; });
  job.join();
  ASSERT_EQ(received.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(received[i].Message, WM_JOB_LOG + static_cast<int>(i % 2));
    EXPECT_EQ(received[i].Text, "줄 " + std::to_string(i));
    EXPECT_EQ(received[i].On, std::this_thread::get_id());
    EXPECT_EQ(seenOnReturn[i], i + 1) << "Deliver returned before its line was handled";
  }
}

TEST(SyncMessageTarget, CloseReleasesAWaitingJobAndDropsQueuedLines) {
  // The receiver keeps the posted tasks and never runs them while the job waits:
  // without Close the job would hang.
  std::mutex mutex;
  // Filled on the job's thread and read on the test's, hence the mutex around both.
  std::vector<std::function<void()>> posted;
  std::atomic<bool> queued{false};
  int handled = 0;
  auto target = std::make_unique<TSyncMessageTarget>(
      [&](std::function<void()> Task) {
        std::lock_guard lock(mutex);
        posted.push_back(std::move(Task));
        queued = true;
      },
      [&handled](int, const std::string&) { ++handled; });
  std::atomic<bool> returned{false};
  std::thread job([&] {
    target->Deliver(WM_JOB_STATUS, nullptr, "기다림");
    returned = true;
  });
  while (!queued) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(returned) << "Deliver must wait for the receiver";
  // Must come before join: the job is still inside Deliver, and join would wait for it forever.
  target->Close();
  job.join();
  EXPECT_TRUE(returned);

  target->Deliver(WM_JOB_LOG, nullptr, "닫힌 뒤");  // returns at once, posts nothing
  target.reset();
  std::lock_guard lock(mutex);
  // Still one: the Deliver after Close added no task.
  EXPECT_EQ(posted.size(), 1u);
  for (auto& task : posted) task();  // a task that outlives its target does nothing
  EXPECT_EQ(handled, 0);
}

}  // namespace
}  // namespace tavrin
