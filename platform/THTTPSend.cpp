// libcurl carries the bytes; this layer decides every header that goes out and
// keeps the cookies itself, so that the sites see exactly the old client.
#include "platform/THTTPSend.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <charconv>
#include <cstring>
#include <exception>
#include <stdexcept>

#include "platform/CurlHandles.h"
#include "support/AsciiText.h"

namespace tavrin {
namespace {

// Connecting has no limit of its own; curl needs some value, so take one no
// connect ever reaches.
constexpr long kConnectTimeoutSeconds = 24L * 3600;
// Content-Length comes from the peer; do not let it reserve more than this up front.
constexpr size_t kMaxReserve = size_t{256} << 20;
// Longest sleep between two looks at AbortCheck and the wait limit.
constexpr int kPollMilliseconds = 50;

using curl::GlobalInitOnce;
using CurlString = curl::String;

// Owns a growing curl_slist and frees it at the end of the request; curl copies each line, so
// temporaries may be passed to Add.
class HeaderList {
public:
  void Add(const std::string& Line) {
    curl_slist* grown = curl_slist_append(list_.get(), Line.c_str());
    if (!grown) throw std::bad_alloc();
    // For a list that is not empty, append returns the same head. Resetting without releasing
    // first would free the list just extended. On failure the old list is still owned and gets
    // freed.
    list_.release();
    list_.reset(grown);
  }
  curl_slist* Get() const { return list_.get(); }

private:
  curl::Slist list_;
};

// A part that is absent and a part that cannot be read both give an empty string. The text curl
// allocated is freed by owned.
std::string UrlPart(CURLU* Url, CURLUPart Part, unsigned Flags) {
  char* raw = nullptr;
  if (curl_url_get(Url, Part, &raw, Flags) != CURLUE_OK) return {};
  CurlString owned(raw);
  return owned ? std::string(owned.get()) : std::string();
}

}  // namespace

// State of the transfer in progress, shared by curl's callbacks and HTTPMethod. The callbacks only
// set flags or park an exception and make curl stop; HTTPMethod turns the flags into a Failure
// once Perform is back.
struct THTTPSend::Impl {
  using Clock = std::chrono::steady_clock;
  // The pool the handle last used; goes after the handles, which may still refer to it.
  std::shared_ptr<TConnectionPool> PoolInUse;
  curl::Easy Easy;
  curl::Multi Multi;
  char ErrorBuffer[CURL_ERROR_SIZE] = {};
  bool StatusRead = false;
  bool Connected = false;
  bool WaitedTooLong = false;
  bool TooLarge = false;
  bool Aborted = false;
  // No exception may unwind through curl's C frames: a callback parks it here
  // and the request rethrows it once curl has returned.
  std::exception_ptr Error;
  Clock::time_point LastData;
  THTTPSend* Owner = nullptr;

  // LastData needs no reset: WaitedPastLimit sets it when it first sees the connection, before
  // comparing against it.
  void Reset() {
    StatusRead = Connected = WaitedTooLong = TooLarge = Aborted = false;
    Error = nullptr;
  }

  // The answer sticks: once true, AbortCheck is not asked again during this request. An exception
  // from it also counts as an abort, so the transfer ends before the exception is rethrown.
  bool AbortWanted() {
    if (!Aborted && Owner->AbortCheck) {
      try {
        Aborted = Owner->AbortCheck();
      } catch (...) {
        Error = std::current_exception();
        Aborted = true;
      }
    }
    return Aborted;
  }

  // Each wait for data is limited on its own, however slowly the answer trickles
  // in; connecting is not.
  bool WaitedPastLimit() {
    // The clock starts when curl first reports a connect time above zero, and each header or body
    // piece restarts it. With Timeout 90000 and the last data at second 10, the limit is passed
    // after second 100; a piece every 80 seconds never passes it.
    const auto now = Clock::now();
    if (!Connected) {
      curl_off_t connectTime = 0;
      curl_easy_getinfo(Easy.get(), CURLINFO_CONNECT_TIME_T, &connectTime);
      if (connectTime <= 0) return false;
      Connected = true;
      LastData = now;
      return false;
    }
    if (now - LastData > std::chrono::milliseconds(Owner->Timeout)) WaitedTooLong = true;
    return WaitedTooLong;
  }

  static int OnProgress(void* User, curl_off_t, curl_off_t, curl_off_t, curl_off_t) noexcept {
    auto& self = *static_cast<Impl*>(User);
    // A nonzero result makes curl end the transfer. This covers time spent inside
    // curl_multi_perform, while Perform makes the same checks between its rounds.
    return self.AbortWanted() || self.WaitedPastLimit() ? 1 : 0;
  }

  static size_t OnHeader(char* Data, size_t Size, size_t Count, void* User) noexcept {
    auto& self = *static_cast<Impl*>(User);
    self.LastData = Clock::now();
    try {
      self.Owner->TakeHeaderLine(std::string_view(Data, Size * Count), self.StatusRead);
    } catch (...) {
      self.Error = std::current_exception();
      return 0;
    }
    // Any count other than the one offered makes curl fail the transfer; TakeHeaderLine sets
    // TooLarge when the announced length is over the limit.
    return self.TooLarge ? 0 : Size * Count;
  }

  static size_t OnBody(char* Data, size_t Size, size_t Count, void* User) noexcept {
    auto& self = *static_cast<Impl*>(User);
    self.LastData = Impl::Clock::now();
    std::string& document = self.Owner->Document;
    const size_t bytes = Size * Count;
    const auto limit = self.Owner->MaxDocumentSize;
    // Checked before appending, which also catches answers without a Content-Length. With a limit
    // of 1000 and 900 bytes held, 100 more fit but 101 are refused. A limit of zero or less means
    // none.
    if (limit > 0 && document.size() + bytes > static_cast<uint64_t>(limit)) {
      self.TooLarge = true;
      return 0;
    }
    try {
      document.append(Data, bytes);
    } catch (...) {
      self.Error = std::current_exception();
      return 0;
    }
    return bytes;
  }

  // Runs the transfer set up on Easy, looking at the abort check and the wait
  // limit at least every kPollMilliseconds even while the peer is silent.
  CURLcode Perform() {
    CURL* easy = Easy.get();
    CURLM* multi = Multi.get();
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) return CURLE_FAILED_INIT;
    CURLcode result = CURLE_OK;
    for (;;) {
      int running = 0;
      if (curl_multi_perform(multi, &running) != CURLM_OK) {
        result = CURLE_FAILED_INIT;
        break;
      }
      bool done = false;
      int left = 0;
      // The queue is read until empty, and the transfer's own result is taken from its DONE
      // message.
      while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
          result = message->data.result;
          done = true;
        }
      }
      if (done || running == 0) break;
      // Looked at only after the completion check, so a transfer that has just finished is not
      // reported as aborted here.
      if (AbortWanted() || WaitedPastLimit()) {
        result = CURLE_ABORTED_BY_CALLBACK;
        break;
      }
      // Returns early when there is socket activity, so the interval delays only the checks and
      // not the data.
      curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
    }
    // Needed on every way out of the loop: the easy handle is set up again and added anew by the
    // next request.
    curl_multi_remove_handle(multi, easy);
    return result;
  }
};

THTTPSend::THTTPSend() : impl_(std::make_unique<Impl>()) {
  GlobalInitOnce();
  impl_->Easy.reset(curl_easy_init());
  if (!impl_->Easy) throw std::runtime_error("curl_easy_init failed");
  impl_->Multi.reset(curl_multi_init());
  if (!impl_->Multi) throw std::runtime_error("curl_multi_init failed");
  // The class cannot be copied or moved, so this back pointer holds for as long as the callbacks
  // can use it.
  impl_->Owner = this;
}

// Defined here because unique_ptr needs the complete Impl to destroy it.
THTTPSend::~THTTPSend() = default;

void THTTPSend::Clear() {
  Document.clear();
  Headers.clear();
  // HTTPMethod empties Document and Headers itself but leaves MimeType alone; without Clear, an
  // answer lacking Content-Type keeps the type of an earlier one.
  MimeType = "text/html";
}

// Takes one raw header line from OnHeader. A status line such as "HTTP/1.1 404 Not Found" gives
// ResultCode 404 and ResultString "Not Found"; one without a space or a number is ignored and
// leaves StatusRead as it was.
void THTTPSend::TakeHeaderLine(std::string_view Line, bool& StatusRead) {
  while (!Line.empty() && (Line.back() == '\n' || Line.back() == '\r')) Line.remove_suffix(1);
  if (StartsWithNoCase(Line, "HTTP/")) {
    // A new status line (after an interim 1xx answer too) starts a new answer.
    const size_t sp = Line.find(' ');
    if (sp == std::string_view::npos) return;
    std::string_view rest = Line.substr(sp + 1);
    int code = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), code);
    if (ec != std::errc() || end == rest.data()) return;
    rest.remove_prefix(static_cast<size_t>(end - rest.data()));
    ResultCode = code;
    ResultString = std::string(TrimBlanks(rest));
    StatusRead = true;
    Headers.clear();
    Document.clear();
    return;
  }
  // Skips the blank line that ends the headers and whatever comes before a status line. A line
  // without a colon is still kept in Headers, only not interpreted.
  if (Line.empty() || !StatusRead) return;
  Headers.emplace_back(Line);
  const size_t colon = Line.find(':');
  if (colon == std::string_view::npos) return;
  const std::string_view name = TrimBlanks(Line.substr(0, colon));
  const std::string_view value = TrimBlanks(Line.substr(colon + 1));
  if (EqualsNoCase(name, "Set-Cookie")) {
    StoreCookie(value);
  } else if (EqualsNoCase(name, "Content-Type")) {
    MimeType = std::string(value);
  } else if (EqualsNoCase(name, "Content-Length")) {
    size_t length = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
    // A length that is not a number or overflows size_t is ignored; OnBody still enforces the
    // limit on what really arrives.
    if (ec == std::errc() && end != value.data()) {
      if (MaxDocumentSize > 0 && length > static_cast<uint64_t>(MaxDocumentSize)) {
        impl_->TooLarge = true;  // no use reading what will be thrown away
        return;
      }
      Document.reserve(std::min(length, kMaxReserve));
    }
  }
}

// Keeps only the name and value: "sid=a=b; Path=/" becomes name "sid" and value "a=b", split at
// the first equals sign. Text without an equals sign becomes a name with an empty value.
void THTTPSend::StoreCookie(std::string_view SetCookieValue) {
  const std::string_view pair = TrimBlanks(SetCookieValue.substr(0, SetCookieValue.find(';')));
  if (pair.empty()) return;
  const size_t eq = pair.find('=');
  std::string name(pair.substr(0, eq));
  std::string value(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
  // Names are compared with letter case. A known cookie is overwritten in place, so the order in
  // the Cookie line stays the same.
  const auto same = std::find_if(Cookies.begin(), Cookies.end(), [&](const auto& c) { return c.first == name; });
  if (same != Cookies.end())
    same->second = std::move(value);
  else
    Cookies.emplace_back(std::move(name), std::move(value));
}

// Sets up, runs and classifies one request. The fields of the previous answer are reset first, so
// an early return leaves ResultCode 500 and Failure NoAnswer.
bool THTTPSend::HTTPMethod(std::string_view Method, std::string_view Url) {
  ResultCode = 500;
  ResultString.clear();
  ErrorText.clear();
  Headers.clear();
  Document.clear();
  Failure = THttpFailure::NoAnswer;
  HttpVersion = 0;
  impl_->Reset();

  if (!StartsWithNoCase(Url, "http://") && !StartsWithNoCase(Url, "https://")) {
    ErrorText = "unsupported URL: " + std::string(Url);
    return false;
  }
  curl::Url url(curl_url());
  if (!url) throw std::bad_alloc();
  // Spaces and bytes outside ASCII in links are sent percent-encoded; dot segments stay.
  const CURLUcode parsed = curl_url_set(url.get(), CURLUPART_URL, std::string(Url).c_str(),
                                        CURLU_ALLOW_SPACE | CURLU_URLENCODE | CURLU_PATH_AS_IS);
  if (parsed != CURLUE_OK) {
    ErrorText = curl_url_strerror(parsed);
    return false;
  }
  const std::string host = UrlPart(url.get(), CURLUPART_HOST, 0);
  // With CURLU_DEFAULT_PORT a URL that names no port yields its scheme's own: an https link
  // therefore sends ":443" in Host, while port 80 is left out.
  const std::string port = UrlPart(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);

  HeaderList headers;
  headers.Add("Host: " + host + (port == "80" ? std::string() : ":" + port));
  // All stored cookies go into a single line, for example "Cookie: a=1; b=2".
  if (!Cookies.empty()) {
    std::string line = "Cookie: ";
    for (size_t i = 0; i < Cookies.size(); ++i) {
      if (i) line += "; ";
      line += Cookies[i].first + "=" + Cookies[i].second;
    }
    headers.Add(line);
  }
  headers.Add("User-Agent: " + UserAgent);
  for (const auto& line : ExtraHeaders) headers.Add(line);
  // Headers curl would add on its own.
  headers.Add("Accept:");
  // A name with nothing after the colon tells curl to leave that header out.
  headers.Add("Expect:");
  headers.Add("Authorization:");

  CURL* easy = impl_->Easy.get();
  // Puts all options back to their defaults, so everything the transfer relies on has to be set
  // again below; live connections survive.
  curl_easy_reset(easy);
  impl_->ErrorBuffer[0] = '\0';
  curl_easy_setopt(easy, CURLOPT_CURLU, url.get());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  if (Pool) {
    impl_->PoolInUse = Pool;
    curl_easy_setopt(easy, CURLOPT_SHARE, Pool->Handle());
    // Asks for HTTP/2 on https links and HTTP/1.1 on plain ones; without a pool each request
    // speaks HTTP/1.0 on a new connection that is closed afterwards.
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
  } else {
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
  }
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.Get());
  curl_easy_setopt(easy, CURLOPT_PROXY, "");
  if (!CaFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, CaFile.c_str());
  // The star matches every host, so proxy settings from the environment do not apply.
  curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  // A compressed body reaches Document as it was sent, whereas chunked framing is removed by the
  // next option.
  curl_easy_setopt(easy, CURLOPT_HTTP_CONTENT_DECODING, 0L);
  curl_easy_setopt(easy, CURLOPT_HTTP_TRANSFER_DECODING, 1L);
  // Keeps curl from using signals for its timeouts, which would disturb a program with several
  // threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);
  // Curl calls the progress function only when this is switched off.
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Impl::OnProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, impl_.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, impl_->ErrorBuffer);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, impl_.get());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, impl_.get());
  const std::string method(Method);
  // HEAD needs NOBODY: sent merely as a custom method, it would leave curl waiting for a body. GET
  // is curl's default after the reset.
  if (method == "HEAD")
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  else if (method != "GET")
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());

  const CURLcode rc = impl_->Perform();
  // The handle must not keep pointers into this frame.
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
  curl_easy_setopt(easy, CURLOPT_CURLU, nullptr);
  // Comes before the flags are judged, since an exception from AbortCheck sets Aborted as well.
  // The exchange leaves nothing parked.
  if (impl_->Error) std::rethrow_exception(std::exchange(impl_->Error, nullptr));
  if (!impl_->StatusRead) ResultCode = 500;
  long version = CURL_HTTP_VERSION_NONE;
  // The version is stored as ten times its number, so 11 means HTTP/1.1; it stays 0 without a
  // status line or for a version not listed.
  if (impl_->StatusRead && curl_easy_getinfo(easy, CURLINFO_HTTP_VERSION, &version) == CURLE_OK) {
    switch (version) {
      case CURL_HTTP_VERSION_1_0: HttpVersion = 10; break;
      case CURL_HTTP_VERSION_1_1: HttpVersion = 11; break;
      case CURL_HTTP_VERSION_2_0: HttpVersion = 20; break;
      case CURL_HTTP_VERSION_3: HttpVersion = 30; break;
      default: break;
    }
  }
  // Our own reasons go first, because each of them also makes curl return an error, and rc alone
  // could not tell them apart. After them, StatusRead separates no answer from one that broke off.
  if (impl_->Aborted) {
    Failure = THttpFailure::Aborted;
    ErrorText = "aborted";
  } else if (impl_->TooLarge) {
    Failure = THttpFailure::TooLarge;
    ErrorText = "answer larger than " + std::to_string(MaxDocumentSize) + " bytes";
  } else if (impl_->WaitedTooLong) {
    Failure = THttpFailure::TimedOut;
    ErrorText = "no data for " + std::to_string(Timeout) + " ms";
  } else if (!impl_->StatusRead) {
    Failure = THttpFailure::NoAnswer;
    ErrorText = rc != CURLE_OK ? curl_easy_strerror(rc) : "no status line";
  } else if (rc != CURLE_OK) {
    Failure = THttpFailure::Broken;
    // The buffer holds curl's more detailed message but may be empty, hence the general text as a
    // fallback.
    ErrorText = impl_->ErrorBuffer[0] ? impl_->ErrorBuffer : curl_easy_strerror(rc);
  } else {
    Failure = THttpFailure::None;
  }
  // Clearing alone would keep the capacity, which may be large after the reserve. A timed out or
  // broken answer keeps the part of the body that arrived.
  if (Failure == THttpFailure::Aborted || Failure == THttpFailure::TooLarge) {
    Document.clear();
    Document.shrink_to_fit();
  }
  // True means only that a status line came: an answer with status 200 that breaks off midway
  // returns true with Failure set to Broken, so callers who need the whole body must look at
  // Failure too.
  return impl_->StatusRead;
}

}  // namespace tavrin
