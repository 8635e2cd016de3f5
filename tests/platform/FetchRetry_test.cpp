// When a page is asked for again, how long the source waits first, and what
// the user is told about a page that could not be had; over real HTTP.
#include "platform/http/FetchRetry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

#include <curl/curl.h>

#include "sources/BlogSource.h"
#include "testsites/HttpServer.h"

namespace tavrin {
namespace {

using namespace std::chrono_literals;
using testsites::HttpRequest;
using testsites::HttpResponse;
using testsites::HttpServer;

// Answers each request with the next raw answer of its script (the last one for good).
class ScriptedServer {
public:
  // Answers needs at least one entry, because the handler computes size() - 1, which would wrap
  // around for an empty list.
  explicit ScriptedServer(std::vector<std::string> Answers)
      : answers_(std::move(Answers)), server_([this](const HttpRequest&) {
          std::lock_guard lock(mutex_);
          HttpResponse response;
          // asked_ goes on counting past the end of the script while the index stops at the last
          // entry. With two answers, requests 1 to 4 get entries 0, 1, 1, 1 and Asked() returns 4.
          response.Raw = answers_[std::min(asked_++, answers_.size() - 1)];
          return response;
        }) {}
  std::string Url() const { return server_.BaseUrl() + "/page"; }
  size_t Asked() const {
    std::lock_guard lock(mutex_);
    return asked_;
  }

private:
  mutable std::mutex mutex_;
  std::vector<std::string> answers_;
  size_t asked_ = 0;
  // The handler uses the members above, so they must exist before the server starts and outlast
  // it.
  HttpServer server_;
};

// Its four-byte body has no line end, which matters where FetchPage's result is compared.
const std::string Ok = "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\npage";

// Temporary covers server errors, 429 and broken connections, where asking again may help. A 404,
// a redirect or an oversized body would come out the same again, so these are Failed at once.
TEST(FetchRetry, AnswersAreJudgedAndDescribed) {
  struct Case {
    const char* Label;
    std::string Raw;
    TFetchVerdict Verdict;
    std::string Reason;
  };
  // The raw answers make the transport faults: an empty one closes the connection without a byte,
  // and "cut short" promises five bytes but sends three. In the latter the status line did arrive,
  // so the reason names HTTP 200 as well as the break.
  const Case cases[] = {
      {"200", Ok, TFetchVerdict::Good, ""},
      {"503", "HTTP/1.1 503 Busy\r\nContent-Length: 0\r\n\r\n", TFetchVerdict::Temporary, "HTTP 503"},
      {"500", "HTTP/1.1 500 Oops\r\nContent-Length: 0\r\n\r\n", TFetchVerdict::Temporary, "HTTP 500"},
      {"429", "HTTP/1.1 429 Slow down\r\nContent-Length: 0\r\n\r\n", TFetchVerdict::Temporary, "HTTP 429"},
      {"404", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", TFetchVerdict::Failed, "HTTP 404"},
      {"redirect", "HTTP/1.1 302 Found\r\nLocation: /x\r\nContent-Length: 0\r\n\r\n", TFetchVerdict::Failed, "HTTP 302"},
      {"closed unanswered", "", TFetchVerdict::Temporary, "응답 없음: Server returned nothing (no headers, no data)"},
      {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\npag", TFetchVerdict::Temporary, "HTTP 200, 전송이 끊김"},
      {"over the limit", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\npagespage", TFetchVerdict::Failed,
       "크기 제한 8 byte 초과"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    ScriptedServer server({c.Raw});
    THttpClient http;
    // Lets the four-byte page through and stops the nine-byte one. The number also appears in the
    // expected reason.
    http.MaxBodySize = 8;
    http.Send("GET", server.Url());
    std::string reason;
    EXPECT_EQ(JudgeHttpAnswer(http, reason), c.Verdict);
    EXPECT_EQ(reason, c.Reason);
  }
}

TEST(FetchRetry, RetryAfterIsFollowedUpToItsCap) {
  char date[64];
  // Five seconds ahead, for the form of Retry-After that gives a date instead of a number of
  // seconds.
  const std::time_t soon = std::time(nullptr) + 5;
  std::tm gmt{};
  gmt = *std::gmtime(&soon);
  std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S GMT", &gmt);
  struct Case {
    std::string Header;
    size_t Retry;
    // Both bounds are equal where the pause is exact. The date case needs a range, because dates
    // hold whole seconds and time passes before the pause is computed: 3 to 5 seconds are accepted
    // for a date 5 seconds ahead.
    std::chrono::milliseconds Low, High;
  };
  // A readable number replaces the listed pause, even 0, but is capped at 60 seconds, so 120 gives
  // 60000 ms. A number too large to read counts as no header at all and gives the listed 1000 ms,
  // not the cap. The header's name matches in any case.
  const Case cases[] = {
      {"", 0, 1000ms, 1000ms},
      {"", 1, 3000ms, 3000ms},
      {"", 5, 3000ms, 3000ms},  // past the list: its last pause
      {"Retry-After: 2", 0, 2000ms, 2000ms},
      {"retry-after:  0", 1, 0ms, 0ms},
      {"Retry-After: 120", 0, 60000ms, 60000ms},
      {"Retry-After: 99999999999999999999", 0, 1000ms, 1000ms},
      {"Retry-After: soon", 1, 3000ms, 3000ms},
      {std::string("Retry-After: ") + date, 0, 3000ms, 5000ms},
  };
  // The table relies on the default settings: pauses of 1 and 3 seconds and a cap of 60. Changing
  // those defaults means changing the expected values too.
  const TRetrySettings settings;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Header + " / retry " + std::to_string(c.Retry));
    THttpClient http;
    // The header comes second, so the code has to search the lines and not just take the first.
    if (!c.Header.empty()) http.Headers = {"Content-Type: text/html", c.Header};
    const auto pause = RetryPause(http, settings, c.Retry);
    EXPECT_GE(pause, c.Low);
    EXPECT_LE(pause, c.High);
  }
}

// A source that only fetches, and may take a 200 answer with "E" in it for "try later".
class FetchingSource : public TBlogSource {
public:
  bool JudgeErrorCode = false;

  std::string FetchPage(std::string_view Url) {
    if (!JudgeErrorCode) return TBlogSource::FetchPage(Url);
    return TBlogSource::FetchPage(Url, [](const THttpClient& Answer, std::string& Reason) {
      const TFetchVerdict verdict = JudgeHttpAnswer(Answer, Reason);
      // Only a Good verdict is overruled, so a real failure keeps its own verdict and reason even
      // if its body holds the same text.
      if (verdict == TFetchVerdict::Good && Answer.Body.find("\"resultCode\":\"E\"") != std::string::npos) {
        Reason = "resultCode E";
        return TFetchVerdict::Temporary;
      }
      return verdict;
    });
  }
};

struct FetchRecord {
  std::vector<std::string> Events;
  // The callbacks hold a pointer to this record, so it must stay alive and in place while the
  // source fetches.
  void Hook(TBlogSource& Source) {
    // One retry per entry, so a page is requested at most three times. The pauses differ so that
    // the events show which one was used, and are short to keep the tests quick.
    Source.Retry.Pauses = {1ms, 2ms};
    Source.FetchEvents.OnRetry = [this](std::string_view, std::string_view Reason, int Retry, std::chrono::milliseconds Pause) {
      Events.push_back("retry " + std::to_string(Retry) + " after " + std::to_string(Pause.count()) + " ms: " +
                       std::string(Reason));
    };
    Source.FetchEvents.OnFailed = [this](std::string_view, std::string_view Reason) {
      Events.push_back("failed: " + std::string(Reason));
    };
  }
};

// Events, counters and the number of requests are checked together, because a retry that succeeds
// must leave no trace of a loss.
TEST(FetchPage, TriesTemporaryFailuresTwiceMoreAndReportsWhatIsLost) {
  const std::string busy = "HTTP/1.1 503 Busy\r\nContent-Length: 4\r\n\r\nbusy";
  const std::string gone = "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone";
  struct Case {
    const char* Label;
    std::vector<std::string> Answers;
    std::string Text;
    std::vector<std::string> Events;
    size_t Asked;
  };
  // The texts end in a line break the server did not send, which FetchPage adds. A page given up
  // on still returns its last body: "busy" comes back although the page counts as failed.
  const std::vector<Case> cases = {
      {"at once", {Ok}, "page\r\n", {}, 1},
      {"503 twice, then the page", {busy, busy, Ok}, "page\r\n",
       {"retry 1 after 1 ms: HTTP 503", "retry 2 after 2 ms: HTTP 503"}, 3},
      {"503 for good: its body is read as before", {busy}, "busy\r\n",
       {"retry 1 after 1 ms: HTTP 503", "retry 2 after 2 ms: HTTP 503", "failed: HTTP 503"}, 3},
      {"404 is not asked again", {gone}, "gone\r\n", {"failed: HTTP 404"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    ScriptedServer server(c.Answers);
    FetchingSource source;
    FetchRecord record;
    record.Hook(source);
    EXPECT_EQ(source.FetchPage(server.Url()), c.Text);
    EXPECT_EQ(record.Events, c.Events);
    EXPECT_EQ(server.Asked(), c.Asked);
    // A page is lost exactly when the last event is a failure. After two 503s and then the page,
    // the last event is a retry, so nothing is lost.
    const bool lost = !c.Events.empty() && c.Events.back().starts_with("failed");
    EXPECT_EQ(source.Counters().PagesFailed, lost ? 1 : 0);
    EXPECT_EQ(source.Counters().FirstPageFailed, lost);
    // Counts pages, not requests: it stays 1 even when the server was asked three times.
    EXPECT_EQ(source.Counters().PagesAsked, 1);
  }
}

TEST(FetchPage, OnlyTheFirstPageCountsAsTheBlogItself) {
  ScriptedServer good({Ok});
  ScriptedServer gone({"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"});
  FetchingSource source;
  FetchRecord record;
  record.Hook(source);
  source.FetchPage(good.Url());
  source.FetchPage(gone.Url());
  EXPECT_EQ(source.Counters().PagesAsked, 2);
  EXPECT_EQ(source.Counters().PagesFailed, 1);
  // The second page failed, and PagesFailed says so, but the flag looks only at the first page the
  // source asked for.
  EXPECT_FALSE(source.Counters().FirstPageFailed);
}

TEST(FetchPage, ASourceMayCallA200AnswerTemporary) {
  const std::string later = "HTTP/1.1 200 OK\r\nContent-Length: 17\r\n\r\n{\"resultCode\":\"E\"}";
  ScriptedServer server({later, Ok});
  FetchingSource source;
  // Without this the default judgement would accept the first answer as the page, and no retry
  // would follow.
  source.JudgeErrorCode = true;
  FetchRecord record;
  record.Hook(source);
  EXPECT_EQ(source.FetchPage(server.Url()), "page\r\n");
  EXPECT_EQ(record.Events, std::vector<std::string>{"retry 1 after 1 ms: resultCode E"});
}

TEST(FetchPage, AStopRequestEndsThePauseAndIsNoLoss) {
  ScriptedServer server({"HTTP/1.1 503 Busy\r\nContent-Length: 0\r\n\r\n"});
  FetchingSource source;
  FetchRecord record;
  record.Hook(source);
  // An hour, so the test can only finish in time if the pause itself watches for the stop request.
  source.Retry.Pauses = {std::chrono::hours(1)};
  // The stop comes once the pause has begun.
  std::atomic<bool> stop{false};
  // Keeps the recording callback, so the replacement below can still record the retry before it
  // sets the flag.
  const auto report = source.FetchEvents.OnRetry;
  source.FetchEvents.OnRetry = [&](std::string_view Url, std::string_view Reason, int Retry, std::chrono::milliseconds Pause) {
    report(Url, Reason, Retry, Pause);
    stop = true;
  };
  source.Http.AbortCheck = [&stop] { return stop.load(); };
  // A stopped fetch gives an empty text, with no "failed" event and no lost page, since the user
  // ended it and the site did not refuse it.
  EXPECT_EQ(source.FetchPage(server.Url()), "");
  EXPECT_EQ(record.Events, std::vector<std::string>{"retry 1 after 3600000 ms: HTTP 503"});
  EXPECT_EQ(source.Counters().PagesFailed, 0);
  // The stop also prevents the second request that would have followed the pause.
  EXPECT_EQ(server.Asked(), 1u);
}

}  // namespace
}  // namespace tavrin
