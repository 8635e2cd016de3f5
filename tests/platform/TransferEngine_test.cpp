// The transfer engine under THttpClient, over real HTTP on 127.0.0.1: a request
// fetched ahead is sent once and taken whole, the limits hold, the order is by
// priority, a stop abandons everything, and large bodies wait in a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/http/HttpClient.h"
#include "platform/http/TransferEngine.h"
#include "testsites/HttpServer.h"
#include "tests/helpers/TestHome.h"

namespace tavrin {
namespace {

using namespace std::chrono_literals;
using testsites::HttpRequest;
using testsites::HttpResponse;
using testsites::HttpServer;

// A server that answers every request after Delay, counting how many it handles at once.
class CountingServer {
public:
  explicit CountingServer(std::chrono::milliseconds Delay, std::string Body = "answer")
      : delay_(Delay), body_(std::move(Body)), server_([this](const HttpRequest& Request) { return Answer(Request); }) {}

  std::string Url(const std::string& Path) const { return server_.BaseUrl() + Path; }
  std::string HostKey() const { return "http://127.0.0.1:" + std::to_string(server_.Port()); }
  int Most() const { return most_.load(); }
  // Each answer waits (a while at most) until Count requests have been under
  // way at once: a loaded machine or Wine may start the second only after the
  // first answer's delay, which proves nothing about the engine's limits.
  void AwaitAtOnce(int Count) { awaited_ = Count; }
  std::vector<std::string> Targets() const {
    std::lock_guard lock(mutex_);
    return targets_;
  }
  // Waits (up to a generous deadline) until Count requests have come.
  void WaitForRequests(size_t Count) const {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (Targets().size() < Count && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
  }

private:
  HttpResponse Answer(const HttpRequest& Request) {
    {
      std::lock_guard lock(mutex_);
      targets_.push_back(Request.Target);
    }
    const int now = ++atOnce_;
    int seen = most_.load();
    while (now > seen && !most_.compare_exchange_weak(seen, now)) {
    }
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    while (most_.load() < awaited_.load() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    std::this_thread::sleep_for(delay_);
    --atOnce_;
    HttpResponse response;
    if (Request.Target.starts_with("/busy")) {
      response.Status = 429;
      response.Reason = "Too Many Requests";
      response.Headers.emplace_back("Retry-After", "0");
      return response;
    }
    response.Headers.emplace_back("Set-Cookie", "seen=" + Request.Target.substr(1) + "; Path=/");
    response.Body = body_;
    return response;
  }

  const std::chrono::milliseconds delay_;
  std::atomic<int> awaited_{0};
  const std::string body_;
  mutable std::mutex mutex_;
  std::vector<std::string> targets_;
  std::atomic<int> atOnce_{0};
  std::atomic<int> most_{0};
  HttpServer server_;
};

std::shared_ptr<TTransferEngine> MakeEngine(int Total, std::function<bool()> Abort = {}) {
  TTransferEngine::TSettings settings;
  settings.Total = Total;
  settings.AbortCheck = std::move(Abort);
  return std::make_shared<TTransferEngine>(std::move(settings));
}

TEST(TTransferEngine, ARequestFetchedAheadIsSentOnceAndTakenAsIfItCameNow) {
  CountingServer server(0ms);
  THttpClient alone;
  ASSERT_TRUE(alone.Send("GET", server.Url("/a")));

  THttpClient http;
  http.Engine = MakeEngine(4);
  ASSERT_TRUE(http.FetchAhead("GET", server.Url("/a"), http.ExtraHeaders, 1));
  std::this_thread::sleep_for(50ms);  // answered or not, it is the same request
  ASSERT_TRUE(http.Send("GET", server.Url("/a")));
  EXPECT_EQ(server.Targets(), (std::vector<std::string>{"/a", "/a"}));  // the client alone, then the engine once
  EXPECT_EQ(http.Status, alone.Status);
  EXPECT_EQ(http.ResultString, alone.ResultString);
  EXPECT_EQ(http.Body, alone.Body);
  EXPECT_EQ(http.Headers, alone.Headers);
  EXPECT_EQ(http.Cookies, alone.Cookies);
  EXPECT_EQ(http.Failure, THttpFailure::None);
  // Taken once: the same request again goes to the server again.
  ASSERT_TRUE(http.Send("GET", server.Url("/a")));
  EXPECT_EQ(server.Targets().size(), 3u);
}

TEST(TTransferEngine, OnlyTheSameRequestIsTaken) {
  CountingServer server(0ms);
  THttpClient http;
  http.Engine = MakeEngine(4);
  struct Case {
    const char* Label;
    std::string Url;
    std::vector<std::string> Lines;
  } const cases[] = {
      {"another address", server.Url("/b"), {}},
      {"another header line", server.Url("/a"), {"Referer: http://127.0.0.1/"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    ASSERT_TRUE(http.FetchAhead("GET", c.Url, c.Lines, 1));
  }
  server.WaitForRequests(2);
  const size_t before = server.Targets().size();
  ASSERT_EQ(before, 2u);
  ASSERT_TRUE(http.Send("GET", server.Url("/a")));
  EXPECT_EQ(server.Targets().size(), before + 1);
}

TEST(TTransferEngine, TransfersAtOnceStayWithinTheTotalAndTheHostLimit) {
  struct Case {
    int Total;
    int HostLimit;
    int Most;
  } const cases[] = {{3, 0, 3}, {4, 2, 2}, {1, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Total) + "/" + std::to_string(c.HostLimit));
    CountingServer server(30ms);
    if (c.Most > 1) server.AwaitAtOnce(2);
    THttpClient http;
    http.Engine = MakeEngine(c.Total);
    http.HostLimit = c.HostLimit;
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(http.FetchAhead("GET", server.Url("/" + std::to_string(i)), {}, i));
    for (int i = 0; i < 10; ++i) {
      ASSERT_TRUE(http.Send("GET", server.Url("/" + std::to_string(i))));
      EXPECT_EQ(http.Body, "answer");
    }
    EXPECT_EQ(server.Targets().size(), 10u);
    EXPECT_LE(server.Most(), c.Most);
    if (c.Most > 1) {
      EXPECT_GE(server.Most(), 2);
    }
  }
}

TEST(TTransferEngine, WaitingRequestsStartByPriority) {
  CountingServer server(100ms);
  THttpClient http;
  http.Engine = MakeEngine(1);
  ASSERT_TRUE(http.FetchAhead("GET", server.Url("/first"), {}, 0));
  server.WaitForRequests(1);  // under way: the others wait for its place
  for (const auto& [path, priority] : std::vector<std::pair<std::string, int>>{{"/p5", 5}, {"/p3", 3}, {"/p4", 4}})
    ASSERT_TRUE(http.FetchAhead("GET", server.Url(path), {}, priority));
  // What the client waits for goes first of all.
  ASSERT_TRUE(http.Send("GET", server.Url("/now")));
  for (const char* path : {"/p3", "/p4", "/p5"}) ASSERT_TRUE(http.Send("GET", server.Url(path)));
  EXPECT_EQ(server.Targets(), (std::vector<std::string>{"/first", "/now", "/p3", "/p4", "/p5"}));
}

// Holds each answer until it is let go: the test says when a transfer ends.
class GatedServer {
public:
  explicit GatedServer(std::string Address)
      : server_([this](const HttpRequest& Request) { return Answer(Request); }, std::move(Address)) {}
  ~GatedServer() { Release(1 << 20); }
  std::string Url(const std::string& Path) const { return server_.BaseUrl() + Path; }
  void Release(int Count) {
    std::lock_guard lock(mutex_);
    released_ += Count;
    changed_.notify_all();
  }
  int Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

private:
  HttpResponse Answer(const HttpRequest&) {
    std::unique_lock lock(mutex_);
    ++requests_;
    changed_.wait(lock, [this] { return released_ > 0; });
    --released_;
    HttpResponse response;
    response.Body = "picture";
    return response;
  }

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  int requests_ = 0;
  int released_ = 0;
  HttpServer server_;
};

// A host held below the total (the blog's own) cannot make up later for a
// place left to a host without a limit: as places free, it gets them first,
// and the pictures' host the rest, whatever their priorities.
TEST(TTransferEngine, AHostHeldBelowTheTotalTakesFreedPlacesFirst) {
  GatedServer pictures("127.0.0.2");
  CountingServer pages(0ms);
  auto engine = MakeEngine(4);
  THttpClient pictureClient, pageClient;
  pictureClient.Engine = pageClient.Engine = engine;
  pageClient.HostLimit = 2;
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(pictureClient.FetchAhead("GET", pictures.Url("/p" + std::to_string(i)), {}, 1));
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(pageClient.FetchAhead("GET", pages.Url("/page" + std::to_string(i)), {}, 2));
  // Two pictures end: their places go to the pages, which keep them until all four are in.
  pictures.Release(2);
  pages.WaitForRequests(4);
  EXPECT_EQ(pages.Targets().size(), 4u);
  EXPECT_LE(pictures.Requests(), 6);
  EXPECT_LE(pages.Most(), 2);
  pictures.Release(8);
  for (int i = 0; i < 8; ++i) {
    ASSERT_TRUE(pictureClient.Send("GET", pictures.Url("/p" + std::to_string(i))));
    EXPECT_EQ(pictureClient.Body, "picture");
  }
  EXPECT_EQ(pictures.Requests(), 8);
}

TEST(TTransferEngine, DroppedRequestsAreNotTakenAndThoseWaitingAreNotSent) {
  CountingServer server(50ms);
  THttpClient http;
  http.Engine = MakeEngine(1);
  ASSERT_TRUE(http.FetchAhead("GET", server.Url("/old"), {}, 1));
  ASSERT_TRUE(http.FetchAhead("GET", server.Url("/older"), {}, 1));
  ASSERT_TRUE(http.FetchAhead("GET", server.Url("/kept"), {}, 2));
  std::this_thread::sleep_for(20ms);
  http.Engine->DropBefore(2);
  ASSERT_TRUE(http.Send("GET", server.Url("/kept")));
  const auto targets = server.Targets();
  EXPECT_EQ(std::count(targets.begin(), targets.end(), "/older"), 0);
  EXPECT_EQ(std::count(targets.begin(), targets.end(), "/kept"), 1);
}

TEST(TTransferEngine, AFollowingRequestWaitsForAnAnswerItTakes) {
  CountingServer server(0ms);
  THttpClient http;
  http.Engine = MakeEngine(4);
  struct Case {
    const char* First;
    bool Takes;
    bool Sent;
  } const cases[] = {{"/page1", true, true}, {"/page2", false, false}, {"/busy", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.First);
    const auto first = http.FetchAhead("GET", server.Url(c.First), {}, 1);
    ASSERT_TRUE(first);
    const std::string next = std::string("/next") + c.First;
    ASSERT_TRUE(http.FetchAhead("GET", server.Url(next), {}, 1, first,
                                [&c](std::string_view Body) { return c.Takes && Body == "answer"; }));
    const size_t before = server.Targets().size();
    ASSERT_TRUE(http.Send("GET", server.Url(c.First)));
    if (c.Sent) server.WaitForRequests(before + 2);
    std::this_thread::sleep_for(100ms);  // a request dropped is never sent, however long one waits
    const auto targets = server.Targets();
    EXPECT_EQ(std::count(targets.begin(), targets.end(), next), c.Sent ? 1 : 0);
  }
}

TEST(TTransferEngine, A429CutsItsHostToOneAtATime) {
  CountingServer server(20ms);
  THttpClient http;
  http.Engine = MakeEngine(4);
  ASSERT_TRUE(http.Send("GET", server.Url("/a")));
  EXPECT_FALSE(http.Engine->HostLimited(server.HostKey()));
  ASSERT_TRUE(http.Send("GET", server.Url("/busy")));
  EXPECT_EQ(http.Status, 429);
  EXPECT_TRUE(http.Engine->HostLimited(server.HostKey()));
  CountingServer other(20ms);
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(http.FetchAhead("GET", server.Url("/" + std::to_string(i)), {}, i));
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(http.Send("GET", server.Url("/" + std::to_string(i))));
  EXPECT_EQ(server.Most(), 1);
  EXPECT_FALSE(http.Engine->HostLimited(other.HostKey()));
}

TEST(TTransferEngine, AStopAbandonsEveryTransferUnderWay) {
  HttpServer trickle([](const HttpRequest&) {
    HttpResponse response;
    response.BodyStream = [](std::string& Piece) {
      std::this_thread::sleep_for(20ms);
      Piece = "x";
      return true;
    };
    return response;
  });
  std::atomic<bool> stop{false};
  THttpClient http;
  http.Engine = MakeEngine(4, [&stop] { return stop.load(); });
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(http.FetchAhead("GET", trickle.BaseUrl() + "/" + std::to_string(i), {}, i));
  std::thread stopper([&stop] {
    std::this_thread::sleep_for(200ms);
    stop = true;
  });
  http.Send("GET", trickle.BaseUrl() + "/3");
  stopper.join();
  EXPECT_EQ(http.Failure, THttpFailure::Aborted);
  EXPECT_TRUE(http.Body.empty());
  // Nothing more is sent once stopped.
  http.Send("GET", trickle.BaseUrl() + "/4");
  EXPECT_EQ(http.Failure, THttpFailure::Aborted);
}

TEST(TTransferEngine, ALargeBodyWaitsInAFileAndComesBackWhole) {
  test::TestHome home;
  const std::string folder = (home.Path() / "spill").string();
  std::filesystem::create_directories(folder);
  std::string body(9 << 20, '\0');
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 7 % 251);
  CountingServer server(0ms, body);
  THttpClient http;
  http.Engine = MakeEngine(2);
  http.SpillFolder = folder;
  ASSERT_TRUE(http.FetchAhead("GET", server.Url("/big"), {}, 1));
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  const auto waiting = [&folder] {
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(folder, ec))
      if (item.file_size() >= (9u << 20)) return true;
    return false;
  };
  while (!waiting() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
  EXPECT_TRUE(waiting());
  ASSERT_TRUE(http.Send("GET", server.Url("/big")));
  EXPECT_TRUE(http.Body == body);
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// However many answers wait to be taken, together they hold no more memory
// than the budget: the rest wait in files, and every body comes back whole.
TEST(TTransferEngine, BodiesWaitingPastTheMemoryBudgetWaitInFiles) {
  test::TestHome home;
  const std::string folder = (home.Path() / "spill").string();
  std::filesystem::create_directories(folder);
  constexpr int64_t kBody = int64_t{1} << 20;
  constexpr int kCount = 4;
  std::string body(static_cast<size_t>(kBody), '\0');
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 13 % 253);
  CountingServer server(0ms, body);
  TTransferEngine::TSettings settings;
  settings.Total = kCount;
  settings.MemoryBudget = kBody * 5 / 2;  // room for two whole bodies
  const auto engine = std::make_shared<TTransferEngine>(std::move(settings));
  THttpClient http;
  http.Engine = engine;
  http.SpillFolder = folder;
  for (int i = 0; i < kCount; ++i) ASSERT_TRUE(http.FetchAhead("GET", server.Url("/" + std::to_string(i)), {}, 1));
  const auto fileBytes = [&folder] {
    int64_t bytes = 0;
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(folder, ec)) bytes += static_cast<int64_t>(item.file_size());
    return bytes;
  };
  // Every answer is in once what the files and the memory hold adds up (a file is whole once closed).
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (fileBytes() + engine->Memory().Held() < kCount * kBody && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(10ms);
  ASSERT_EQ(fileBytes() + engine->Memory().Held(), kCount * kBody);
  EXPECT_LE(engine->Memory().MostHeld(), engine->Memory().Budget());
  EXPECT_GE(fileBytes(), (kCount - 2) * kBody);

  for (int i = 0; i < kCount; ++i) {
    ASSERT_TRUE(http.Send("GET", server.Url("/" + std::to_string(i))));
    EXPECT_TRUE(http.Body == body) << i;
  }
  EXPECT_EQ(server.Targets().size(), static_cast<size_t>(kCount));  // each taken, none sent again
  EXPECT_EQ(engine->Memory().Held(), 0);
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

}  // namespace
}  // namespace tavrin
