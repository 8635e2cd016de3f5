// libcurl carries the bytes; this layer decides every header that goes out and
// keeps the cookies itself, so that the sites see exactly the old client.
#include "platform/THTTPSend.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <charconv>
#include <cstring>
#include <stdexcept>

#include "support/AsciiText.h"

namespace tavrin {
namespace {

// Connecting has no limit of its own; curl needs some value, so take one no
// connect ever reaches.
constexpr long kConnectTimeoutSeconds = 24L * 3600;
// Content-Length comes from the peer; do not let it reserve more than this up front.
constexpr size_t kMaxReserve = size_t{256} << 20;

void GlobalInitOnce() {
  static const CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (rc != CURLE_OK) throw std::runtime_error(curl_easy_strerror(rc));
}

struct EasyDeleter {
  void operator()(CURL* Handle) const { curl_easy_cleanup(Handle); }
};
struct UrlDeleter {
  void operator()(CURLU* Handle) const { curl_url_cleanup(Handle); }
};
struct SlistDeleter {
  void operator()(curl_slist* List) const { curl_slist_free_all(List); }
};
struct CurlStringDeleter {
  void operator()(char* Text) const { curl_free(Text); }
};
using CurlString = std::unique_ptr<char, CurlStringDeleter>;

class HeaderList {
public:
  void Add(const std::string& Line) {
    curl_slist* grown = curl_slist_append(list_.get(), Line.c_str());
    if (!grown) throw std::bad_alloc();
    list_.release();
    list_.reset(grown);
  }
  curl_slist* Get() const { return list_.get(); }

private:
  std::unique_ptr<curl_slist, SlistDeleter> list_;
};

std::string UrlPart(CURLU* Url, CURLUPart Part, unsigned Flags) {
  char* raw = nullptr;
  if (curl_url_get(Url, Part, &raw, Flags) != CURLUE_OK) return {};
  CurlString owned(raw);
  return owned ? std::string(owned.get()) : std::string();
}

}  // namespace

struct THTTPSend::Impl {
  using Clock = std::chrono::steady_clock;
  std::unique_ptr<CURL, EasyDeleter> Easy;
  char ErrorBuffer[CURL_ERROR_SIZE] = {};
  bool StatusRead = false;
  bool Connected = false;
  bool WaitedTooLong = false;
  Clock::time_point LastData;
  THTTPSend* Owner = nullptr;

  // Each wait for data is limited on its own, however slowly the answer trickles
  // in; connecting is not.
  static int OnProgress(void* User, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& self = *static_cast<Impl*>(User);
    const auto now = Clock::now();
    if (!self.Connected) {
      curl_off_t connectTime = 0;
      curl_easy_getinfo(self.Easy.get(), CURLINFO_CONNECT_TIME_T, &connectTime);
      if (connectTime <= 0) return 0;
      self.Connected = true;
      self.LastData = now;
      return 0;
    }
    if (now - self.LastData > std::chrono::milliseconds(self.Owner->Timeout)) {
      self.WaitedTooLong = true;
      return 1;
    }
    return 0;
  }

  static size_t OnHeader(char* Data, size_t Size, size_t Count, void* User) {
    auto& self = *static_cast<Impl*>(User);
    self.LastData = Clock::now();
    self.Owner->TakeHeaderLine(std::string_view(Data, Size * Count), self.StatusRead);
    return Size * Count;
  }

  static size_t OnBody(char* Data, size_t Size, size_t Count, void* User) {
    auto& self = *static_cast<Impl*>(User);
    self.LastData = Impl::Clock::now();
    self.Owner->Document.append(Data, Size * Count);
    return Size * Count;
  }
};

THTTPSend::THTTPSend() : impl_(std::make_unique<Impl>()) {
  GlobalInitOnce();
  impl_->Easy.reset(curl_easy_init());
  if (!impl_->Easy) throw std::runtime_error("curl_easy_init failed");
  impl_->Owner = this;
}

THTTPSend::~THTTPSend() = default;

void THTTPSend::Clear() {
  Document.clear();
  Headers.clear();
  MimeType = "text/html";
}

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
    if (ec == std::errc() && end != value.data()) Document.reserve(std::min(length, kMaxReserve));
  }
}

void THTTPSend::StoreCookie(std::string_view SetCookieValue) {
  const std::string_view pair = TrimBlanks(SetCookieValue.substr(0, SetCookieValue.find(';')));
  if (pair.empty()) return;
  const size_t eq = pair.find('=');
  std::string name(pair.substr(0, eq));
  std::string value(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
  const auto same = std::find_if(Cookies.begin(), Cookies.end(), [&](const auto& c) { return c.first == name; });
  if (same != Cookies.end())
    same->second = std::move(value);
  else
    Cookies.emplace_back(std::move(name), std::move(value));
}

bool THTTPSend::HTTPMethod(std::string_view Method, std::string_view Url) {
  ResultCode = 500;
  ResultString.clear();
  ErrorText.clear();
  Headers.clear();
  Document.clear();
  impl_->StatusRead = false;
  impl_->Connected = false;
  impl_->WaitedTooLong = false;

  if (!StartsWithNoCase(Url, "http://") && !StartsWithNoCase(Url, "https://")) {
    ErrorText = "unsupported URL: " + std::string(Url);
    return false;
  }
  std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
  if (!url) throw std::bad_alloc();
  // Spaces and bytes outside ASCII in links are sent percent-encoded; dot segments stay.
  const CURLUcode parsed = curl_url_set(url.get(), CURLUPART_URL, std::string(Url).c_str(),
                                        CURLU_ALLOW_SPACE | CURLU_URLENCODE | CURLU_PATH_AS_IS);
  if (parsed != CURLUE_OK) {
    ErrorText = curl_url_strerror(parsed);
    return false;
  }
  const std::string host = UrlPart(url.get(), CURLUPART_HOST, 0);
  const std::string port = UrlPart(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);

  HeaderList headers;
  headers.Add("Host: " + host + (port == "80" ? std::string() : ":" + port));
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
  headers.Add("Expect:");
  headers.Add("Authorization:");

  CURL* easy = impl_->Easy.get();
  curl_easy_reset(easy);
  impl_->ErrorBuffer[0] = '\0';
  curl_easy_setopt(easy, CURLOPT_CURLU, url.get());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.Get());
  curl_easy_setopt(easy, CURLOPT_PROXY, "");
  curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
  curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_HTTP_CONTENT_DECODING, 0L);
  curl_easy_setopt(easy, CURLOPT_HTTP_TRANSFER_DECODING, 1L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Impl::OnProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, impl_.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, impl_->ErrorBuffer);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, impl_.get());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, impl_.get());
  const std::string method(Method);
  if (method == "HEAD")
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  else if (method != "GET")
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());

  const CURLcode rc = curl_easy_perform(easy);
  // The handle must not keep pointers into this frame.
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
  curl_easy_setopt(easy, CURLOPT_CURLU, nullptr);
  if (impl_->WaitedTooLong)
    ErrorText = "no data for " + std::to_string(Timeout) + " ms";
  else if (rc != CURLE_OK)
    ErrorText = impl_->ErrorBuffer[0] ? impl_->ErrorBuffer : curl_easy_strerror(rc);
  if (!impl_->StatusRead) {
    ResultCode = 500;
    return false;
  }
  return true;
}

}  // namespace tavrin
