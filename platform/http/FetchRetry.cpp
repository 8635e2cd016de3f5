#include "platform/http/FetchRetry.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <ctime>
#include <thread>

#include "support/FormatText.h"
#include "support/AsciiText.h"
#include "support/FormatThousands.h"

namespace tavrin {

namespace {

constexpr std::string_view RetryAfterName = "retry-after";

// The value of the answer's Retry-After header, if it has one.
std::string RetryAfterValue(const THttpClient& Http) {
  for (const auto& line : Http.Headers) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    if (LowerAscii(TrimText(std::string_view(line).substr(0, colon))) == RetryAfterName)
      return TrimText(std::string_view(line).substr(colon + 1));
  }
  return {};
}

}  // namespace

TFetchVerdict JudgeHttpAnswer(const THttpClient& Http, std::string& Reason) {
  TFetchVerdict verdict = TFetchVerdict::Good;
  switch (Http.Failure) {
    case THttpFailure::None:
      if (Http.Status == 200) return TFetchVerdict::Good;
      verdict = Http.Status >= 500 || Http.Status == 429 ? TFetchVerdict::Temporary : TFetchVerdict::Failed;
      break;
    case THttpFailure::NoAnswer:
    case THttpFailure::TimedOut:
    case THttpFailure::Broken:
      verdict = TFetchVerdict::Temporary;
      break;
    case THttpFailure::TooLarge:
      verdict = TFetchVerdict::Failed;  // the same page would be as large again
      break;
    case THttpFailure::Aborted:
      return TFetchVerdict::Abandoned;
  }
  Reason = DescribeFailure(Http);
  return verdict;
}

std::string DescribeFailure(const THttpClient& Http) {
  switch (Http.Failure) {
    case THttpFailure::None: return "HTTP " + std::to_string(Http.Status);
    case THttpFailure::NoAnswer: return "응답 없음: " + Http.ErrorText;
    case THttpFailure::TimedOut: return "시간 초과";
    case THttpFailure::Broken: return FormatText("HTTP %d, 전송이 끊김", {Http.Status});
    case THttpFailure::TooLarge: return "크기 제한 " + FormatThousands(Http.MaxBodySize) + " byte 초과";
    case THttpFailure::Aborted: return "중지됨";
  }
  return {};
}

std::chrono::milliseconds RetryPause(const THttpClient& Http, const TRetrySettings& Settings, size_t Retry) {
  using std::chrono::milliseconds;
  const milliseconds usual = Settings.Pauses.empty() ? milliseconds(0)
                                                     : Settings.Pauses[std::min(Retry, Settings.Pauses.size() - 1)];
  const std::string value = RetryAfterValue(Http);
  if (value.empty()) return usual;
  int64_t seconds = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
  if (ec != std::errc() || end != value.data() + value.size()) {
    const time_t when = curl_getdate(value.c_str(), nullptr);
    if (when < 0) return usual;
    seconds = std::max<int64_t>(0, static_cast<int64_t>(when - std::time(nullptr)));
  }
  if (seconds < 0) return usual;
  return std::min<milliseconds>(milliseconds(std::min<int64_t>(seconds, 24 * 3600) * 1000), Settings.MaxRetryAfter);
}

bool PauseUnlessAborted(const THttpClient& Http, std::chrono::milliseconds Pause) {
  const auto until = std::chrono::steady_clock::now() + Pause;
  for (;;) {
    if (Http.AbortCheck && Http.AbortCheck()) return false;
    const auto now = std::chrono::steady_clock::now();
    if (now >= until) return true;
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(until - now, std::chrono::milliseconds(50)));
  }
}

}  // namespace tavrin
