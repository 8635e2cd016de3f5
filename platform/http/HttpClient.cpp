// libcurl carries the bytes; this layer decides every header that goes out and
// keeps the cookies itself, so that the sites see exactly the old client.
#include "platform/http/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstring>
#include <exception>
#include <stdexcept>

#include "platform/http/CurlHandles.h"
#include "platform/http/HttpTransfer.h"
#include "support/AsciiText.h"
#include "support/WipeText.h"

namespace tavrin {

struct THttpClient::Impl {
  // The client's own transfer and multi handle, reused for every request sent without an engine.
  THttpTransfer Own;
  curl::Multi Multi;
};

namespace {

// What the client sends for Url: the header lines it has always sent, in their order.
THttpTransfer::TRequest MakeRequest(const THttpClient& Client, std::string_view Method, std::string_view Url,
                                    const std::vector<std::string>& ExtraHeaderLines) {
  THttpTransfer::TRequest request;
  request.Method = std::string(Method);
  request.Url = std::string(Url);
  std::string cookies;
  for (const auto& [name, value] : Client.Cookies) {
    if (!cookies.empty()) cookies += "; ";
    cookies += name + "=" + value;
  }
  if (Client.Login)
    if (std::string login = Client.Login->CookiesFor(Url); !login.empty()) {
      if (!cookies.empty()) cookies += "; ";
      cookies += login;
      WipeText(login);
    }
  if (!cookies.empty()) request.HeaderLines.push_back("Cookie: " + cookies);
  WipeText(cookies);
  request.HeaderLines.push_back("User-Agent: " + Client.UserAgent);
  for (const auto& line : ExtraHeaderLines) request.HeaderLines.push_back(line);
  request.Pool = Client.Pool;
  request.Timeout = Client.Timeout;
  request.LeastBytesPerSecond = Client.LeastBytesPerSecond;
  request.LeastRateGrace = Client.LeastRateGrace;
  request.MaxBodySize = Client.MaxBodySize;
  request.Compressed = Client.Compressed;
  request.SpillFolder = Client.SpillFolder;
  request.BodyFile = Client.BodyFile;
  request.CaFile = Client.CaFile;
  return request;
}

}  // namespace

THttpClient::THttpClient() : impl_(std::make_unique<Impl>()) {
  impl_->Multi.reset(curl_multi_init());
  if (!impl_->Multi) throw std::runtime_error("curl_multi_init failed");
}

THttpClient::~THttpClient() = default;

void THttpClient::Clear() {
  Body.clear();
  Headers.clear();
  MimeType = "text/html";
}

void THttpClient::TakeHeaderLine(std::string_view Line, bool& StatusRead, std::string_view Url) {
  while (!Line.empty() && (Line.back() == '\n' || Line.back() == '\r')) Line.remove_suffix(1);
  if (StartsWithNoCase(Line, "HTTP/")) {
    // A new status line (after an interim 1xx answer too) starts a new answer.
    const auto status = ReadStatusLine(Line);
    if (!status) return;
    Status = status->Code;
    ResultString = std::string(TrimBlanks(status->Rest));
    StatusRead = true;
    Headers.clear();
    return;
  }
  if (Line.empty() || !StatusRead) return;
  Headers.emplace_back(Line);
  const size_t colon = Line.find(':');
  if (colon == std::string_view::npos) return;
  const std::string_view name = TrimBlanks(Line.substr(0, colon));
  const std::string_view value = TrimBlanks(Line.substr(colon + 1));
  if (EqualsNoCase(name, "Set-Cookie")) {
    StoreCookie(value, Url);
  } else if (EqualsNoCase(name, "Content-Type")) {
    MimeType = std::string(value);
  }
}

void THttpClient::StoreCookie(std::string_view SetCookieValue, std::string_view Url) {
  const std::string_view pair = TrimBlanks(SetCookieValue.substr(0, SetCookieValue.find(';')));
  if (pair.empty()) return;
  const size_t eq = pair.find('=');
  std::string name(pair.substr(0, eq));
  const std::string_view setValue = eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1);
  // A login cookie the site renews stays with the login, never with the cookies every host is sent.
  if (Login && Login->TakeSetCookie(Url, name, setValue)) return;
  std::string value(setValue);
  const auto same = std::find_if(Cookies.begin(), Cookies.end(), [&](const auto& c) { return c.first == name; });
  if (same != Cookies.end())
    same->second = std::move(value);
  else
    Cookies.emplace_back(std::move(name), std::move(value));
}

TTransferEngine::TTicket THttpClient::FetchAhead(std::string_view Method, std::string_view Url,
                                               const std::vector<std::string>& ExtraHeaderLines, int64_t Priority,
                                               const TTransferEngine::TTicket& After,
                                               TTransferEngine::TAnswerCheck AfterAllows) {
  if (!Engine) return {};
  auto transfer = std::make_shared<THttpTransfer>();
  if (!transfer->Prepare(MakeRequest(*this, Method, Url, ExtraHeaderLines))) return {};
  return Engine->Submit(std::move(transfer), Priority, HostLimit, After, std::move(AfterAllows));
}

bool THttpClient::Send(std::string_view Method, std::string_view Url) {
  Status = 500;
  ResultString.clear();
  ErrorText.clear();
  Headers.clear();
  Body.clear();
  Failure = THttpFailure::NoAnswer;
  HttpVersion = 0;

  THttpTransfer::TRequest request = MakeRequest(*this, Method, Url, ExtraHeaders);
  if (Engine) {
    auto transfer = std::make_shared<THttpTransfer>();
    if (!transfer->Prepare(std::move(request))) {
      ErrorText = transfer->ErrorText;
      return false;
    }
    transfer = Engine->Fetch(std::move(transfer), HostLimit, AbortCheck);
    return TakeAnswer(*transfer);
  }
  request.AbortCheck = AbortCheck;
  request.SpillFolder.clear();  // read at once: nothing waits
  request.Body = &Body;
  THttpTransfer& own = impl_->Own;
  if (!own.Prepare(std::move(request))) {
    ErrorText = own.ErrorText;
    return false;
  }
  own.PerformAlone(impl_->Multi.get());
  return TakeAnswer(own);
}

bool THttpClient::TakeAnswer(THttpTransfer& Transfer) {
  if (Transfer.Error) std::rethrow_exception(std::exchange(Transfer.Error, nullptr));
  bool statusRead = false;
  for (const auto& line : Transfer.HeaderLines) TakeHeaderLine(line, statusRead, Transfer.Request().Url);
  if (!Transfer.StatusRead) Status = 500;
  HttpVersion = Transfer.HttpVersion;
  Transfer.TakeDocument(Body);
  const auto rc = static_cast<CURLcode>(Transfer.Result);
  if (Transfer.Aborted) {
    Failure = THttpFailure::Aborted;
    ErrorText = "aborted";
  } else if (Transfer.TooLarge) {
    Failure = THttpFailure::TooLarge;
    ErrorText = "answer larger than " + std::to_string(MaxBodySize) + " bytes";
  } else if (Transfer.TooSlow) {
    Failure = THttpFailure::TimedOut;
    ErrorText = "slower than " + std::to_string(LeastBytesPerSecond) + " bytes a second";
  } else if (Transfer.WaitedTooLong) {
    Failure = THttpFailure::TimedOut;
    ErrorText = "no data for " + std::to_string(Timeout) + " ms";
  } else if (!Transfer.StatusRead) {
    Failure = THttpFailure::NoAnswer;
    ErrorText = rc != CURLE_OK ? curl_easy_strerror(rc) : "no status line";
  } else if (rc != CURLE_OK) {
    Failure = THttpFailure::Broken;
    ErrorText = !Transfer.ErrorText.empty() ? Transfer.ErrorText : std::string(curl_easy_strerror(rc));
  } else {
    Failure = THttpFailure::None;
  }
  if (Failure == THttpFailure::Aborted || Failure == THttpFailure::TooLarge) {
    Body.clear();
    Body.shrink_to_fit();
  }
  return Transfer.StatusRead;
}

}  // namespace tavrin
