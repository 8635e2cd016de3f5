/*
 * Checks how TSyncJobReceiver hands a job's lines and questions to its handler through a post
 * function given by the caller. One test runs a job thread against a TMainThreadQueue that the
 * test thread pumps, and records the thread id of each item handled. The other closes the receiver
 * first and expects that nothing is posted or handled.
 */
#include "frontend/SyncJobReceiver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/MainThreadQueue.h"
#include "tests/helpers/RecordingTarget.h"

namespace tavrin {
namespace {

TEST(SyncJobReceiver, LinesAndQuestionsAreHandledOnTheReceiverThreadWhileTheJobWaits) {
  TMainThreadQueue queue;
  std::vector<test::JobLine> received;
  std::vector<std::thread::id> on;
  TSyncJobReceiver receiver([&queue](std::function<void()> Task) { queue.Post(std::move(Task)); },
                            [&](TJobLine Line, const std::string& Text) {
                              received.push_back({Line, Text});
                              on.push_back(std::this_thread::get_id());
                            });
  std::atomic<bool> done{false};
  std::vector<bool> answers;
  std::thread job([&] {
    std::string text = "찾았습니다";
    receiver.Receive(TJobLine::Status, text);
    text = "#####";  // the line was copied or handled before Receive returned
    receiver.Receive(TJobLine::Problem, "문제");
    for (const bool answer : {true, false})
      answers.push_back(receiver.Ask([&, answer] {
        on.push_back(std::this_thread::get_id());
        return answer;
      }));
    done = true;
  });
  // The queue has to be run before the join: the job waits for tasks that run on this thread, so
  // joining first would leave both threads waiting.
  queue.RunUntil([&] { return done.load(); });
  job.join();
  EXPECT_EQ(received, (std::vector<test::JobLine>{{TJobLine::Status, "찾았습니다"}, {TJobLine::Problem, "문제"}}));
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));
  // Two lines and two questions add one id each, 2 + 2 = 4.
  ASSERT_EQ(on.size(), 4u);
  for (const auto id : on) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(SyncJobReceiver, AfterCloseLinesAreDroppedAndQuestionsAnswerNo) {
  std::vector<std::function<void()>> posted;
  int handled = 0;
  TSyncJobReceiver receiver([&posted](std::function<void()> Task) { posted.push_back(std::move(Task)); },
                            [&handled](TJobLine, const std::string&) { ++handled; });
  receiver.Close();
  receiver.Receive(TJobLine::Log, "닫힌 뒤");  // returns at once
  EXPECT_FALSE(receiver.Ask([] { return true; }));
  EXPECT_TRUE(posted.empty());
  EXPECT_EQ(handled, 0);
}

}  // namespace
}  // namespace tavrin
