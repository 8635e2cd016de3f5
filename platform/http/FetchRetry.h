// When a page request is tried again, how long to wait first, and how a failed
// request is described to the user. Every page a source reads goes through
// TBlogSource::FetchPage, which applies these rules.
//
// A source whose site says "try later" inside a 200 answer (an error code in a
// JSON body, say) passes FetchPage a judge of its own: it returns
// TFetchVerdict::Temporary and a reason, and FetchPage retries that page like
// a 503. It may call JudgeHttpAnswer first for the usual rule.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http/HttpClient.h"

namespace tavrin {

enum class TFetchVerdict {
  Good,       // the page as asked for
  Temporary,  // worth another try: no answer, a broken or timed-out transfer, 5xx, 429
  Failed,     // a definite answer that will not change: 404, a redirect, a body over the limit
  Abandoned,  // a stop request cut it off: neither retried nor reported
};

struct TRetrySettings {
  // One pause per retry: the number of pauses is the number of retries.
  std::vector<std::chrono::milliseconds> Pauses{std::chrono::milliseconds(1000), std::chrono::milliseconds(3000)};
  // A Retry-After the site sends is followed up to this long.
  std::chrono::milliseconds MaxRetryAfter{std::chrono::seconds(60)};
};

// What FetchPage tells its owner; sources themselves never report.
struct TFetchEvents {
  // Before retry number Retry (counted from 1) of Url, which waits Pause first.
  std::function<void(std::string_view Url, std::string_view Reason, int Retry, std::chrono::milliseconds Pause)>
      OnRetry;
  // Url could not be had, after its retries.
  std::function<void(std::string_view Url, std::string_view Reason)> OnFailed;
  // A line for the run's log: what the source did besides the usual requests.
  std::function<void(std::string_view Text)> OnNote;
  // Part of a post that was had but could not be read: a problem line, and a loss.
  std::function<void(std::string_view Text)> OnPartLost;
};

// The usual rule for an answer of the client's last request; Reason is set
// (DescribeFailure) for every verdict but Good.
TFetchVerdict JudgeHttpAnswer(const THttpClient& Http, std::string& Reason);

// A few words on what went wrong: "HTTP 503", "응답 없음: Couldn't connect to server".
std::string DescribeFailure(const THttpClient& Http);

// Wait before retry number Retry (counted from 0): the answer's Retry-After
// (seconds or an HTTP date) up to MaxRetryAfter when it has one, else Pauses[Retry].
std::chrono::milliseconds RetryPause(const THttpClient& Http, const TRetrySettings& Settings, size_t Retry);

// Sleeps for Pause, giving up early when Http's abort check asks to stop;
// false when it gave up.
bool PauseUnlessAborted(const THttpClient& Http, std::chrono::milliseconds Pause);

}  // namespace tavrin
