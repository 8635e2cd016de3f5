#include "platform/http/HttpTransfer.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/FileStream.h"
#include "platform/OpenFile.h"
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

std::string UrlPart(CURLU* Url, CURLUPart Part, unsigned Flags) {
  char* raw = nullptr;
  if (curl_url_get(Url, Part, &raw, Flags) != CURLUE_OK) return {};
  curl::String owned(raw);
  return owned ? std::string(owned.get()) : std::string();
}

void AddLine(curl::Slist& List, const std::string& Line) {
  curl_slist* grown = curl_slist_append(List.get(), Line.c_str());
  if (!grown) throw std::bad_alloc();
  (void)List.release();
  List.reset(grown);
}

std::atomic<uint64_t> spillCount{0};

}  // namespace

THttpTransfer::THttpTransfer() {
  curl::GlobalInitOnce();
  easy_.reset(curl_easy_init());
  if (!easy_) throw std::runtime_error("curl_easy_init failed");
}

THttpTransfer::~THttpTransfer() {
  CloseSpill();
  GiveMemoryBack();
}

void THttpTransfer::GiveMemoryBack() {
  if (memory_ && memoryHeld_ > 0) memory_->Give(memoryHeld_);
  memoryHeld_ = 0;
}

void THttpTransfer::CloseSpill() {
  if (spillPath_.empty()) return;
  spill_.reset();
  std::error_code ec;
  std::filesystem::remove(spillPath_, ec);
  spillPath_.clear();
}

void THttpTransfer::ResetAnswer() {
  HeaderLines.clear();
  StatusRead = WaitedTooLong = TooSlow = TooLarge = Aborted = connected_ = false;
  LastStatus = 0;
  HttpVersion = 0;
  Result = CURLE_OK;
  ErrorText.clear();
  Error = nullptr;
  Abandon = false;
  document_.clear();
  documentBytes_ = 0;
  GiveMemoryBack();
  CloseSpill();
  bodyFile_.reset();
}

bool THttpTransfer::Prepare(TRequest Request) {
  ResetAnswer();
  request_ = std::move(Request);
  key_.clear();
  hostKey_.clear();
  const std::string_view url = request_.Url;
  if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) {
    ErrorText = "unsupported URL: " + request_.Url;
    return false;
  }
  url_.reset(curl_url());
  if (!url_) throw std::bad_alloc();
  // Spaces and bytes outside ASCII in links are sent percent-encoded; dot segments stay.
  const CURLUcode parsed = curl_url_set(url_.get(), CURLUPART_URL, request_.Url.c_str(),
                                        CURLU_ALLOW_SPACE | CURLU_URLENCODE | CURLU_PATH_AS_IS);
  if (parsed != CURLUE_OK) {
    ErrorText = curl_url_strerror(parsed);
    return false;
  }
  const std::string host = UrlPart(url_.get(), CURLUPART_HOST, 0);
  const std::string port = UrlPart(url_.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
  const std::string scheme = UrlPart(url_.get(), CURLUPART_SCHEME, 0);
  hostKey_ = scheme + "://" + host + ":" + port;

  headers_.reset();
  // The scheme's own port goes unnamed, as browsers send it.
  const bool defaultPort = (EqualsNoCase(scheme, "http") && port == "80") || (EqualsNoCase(scheme, "https") && port == "443");
  const std::string hostLine = "Host: " + host + (defaultPort ? std::string() : ":" + port);
  AddLine(headers_, hostLine);
  key_ = request_.Method + "\n" + request_.Url + "\n" + hostLine + "\n";
  for (const auto& line : request_.HeaderLines) {
    AddLine(headers_, line);
    // A cookie the site set since the request was fetched ahead makes it no other request.
    if (!StartsWithNoCase(line, "Cookie:")) key_ += line + "\n";
  }
  key_ += std::to_string(request_.MaxBodySize) + (request_.Pool ? " kept" : " fresh") +
          (request_.Compressed ? " compressed" : "");
  // Headers curl would add on its own.
  AddLine(headers_, "Accept:");
  AddLine(headers_, "Expect:");
  AddLine(headers_, "Authorization:");

  CURL* easy = easy_.get();
  curl_easy_reset(easy);
  errorBuffer_[0] = '\0';
  curl_easy_setopt(easy, CURLOPT_CURLU, url_.get());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  if (request_.Pool) {
    curl_easy_setopt(easy, CURLOPT_SHARE, request_.Pool->Handle());
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
  } else {
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
  }
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers_.get());
  curl_easy_setopt(easy, CURLOPT_PROXY, "");
  if (!request_.CaFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, request_.CaFile.c_str());
  curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  if (request_.Compressed) {
    // "": every encoding this curl was built to decode, and only those.
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_HTTP_CONTENT_DECODING, 1L);
  } else {
    curl_easy_setopt(easy, CURLOPT_HTTP_CONTENT_DECODING, 0L);
  }
  curl_easy_setopt(easy, CURLOPT_HTTP_TRANSFER_DECODING, 1L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &THttpTransfer::OnProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer_);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &THttpTransfer::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &THttpTransfer::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
  if (request_.Method == "HEAD")
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  else if (request_.Method != "GET")
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request_.Method.c_str());
  return true;
}

// Each wait for data is limited on its own, however slowly the answer trickles
// in; connecting (and waiting for a place in the engine) is not.
bool THttpTransfer::WaitedPastLimit() {
  const auto now = Clock::now();
  if (!connected_) {
    curl_off_t connectTime = 0;
    curl_easy_getinfo(easy_.get(), CURLINFO_CONNECT_TIME_T, &connectTime);
    if (connectTime <= 0) return false;
    connected_ = true;
    lastData_ = connectedAt_ = now;
    return false;
  }
  if (now - lastData_ > std::chrono::milliseconds(request_.Timeout)) WaitedTooLong = true;
  const auto since = now - connectedAt_;
  if (request_.LeastBytesPerSecond > 0 && since > request_.LeastRateGrace &&
      static_cast<double>(documentBytes_) <
          static_cast<double>(request_.LeastBytesPerSecond) * std::chrono::duration<double>(since).count())
    TooSlow = WaitedTooLong = true;
  return WaitedTooLong;
}

int THttpTransfer::OnProgress(void* User, curl_off_t, curl_off_t, curl_off_t, curl_off_t) noexcept {
  auto& self = *static_cast<THttpTransfer*>(User);
  if (self.Abandon.load()) self.Aborted = true;
  if (!self.Aborted && self.request_.AbortCheck) {
    try {
      self.Aborted = self.request_.AbortCheck();
    } catch (...) {
      self.Error = std::current_exception();
      self.Aborted = true;
    }
  }
  return self.Aborted || self.WaitedPastLimit() ? 1 : 0;
}

std::optional<THttpStatusLine> ReadStatusLine(std::string_view Line) {
  const size_t sp = Line.find(' ');
  if (sp == std::string_view::npos) return std::nullopt;
  const std::string_view rest = Line.substr(sp + 1);
  int code = 0;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), code);
  if (ec != std::errc() || end == rest.data()) return std::nullopt;
  return THttpStatusLine{code, rest.substr(static_cast<size_t>(end - rest.data()))};
}

void THttpTransfer::TakeHeader(std::string_view Line) {
  while (!Line.empty() && (Line.back() == '\n' || Line.back() == '\r')) Line.remove_suffix(1);
  HeaderLines.emplace_back(Line);
  if (StartsWithNoCase(Line, "HTTP/")) {
    // A new status line (after an interim 1xx answer too) starts a new answer.
    const auto status = ReadStatusLine(Line);
    if (!status) return;
    LastStatus = status->Code;
    StatusRead = true;
    Body().clear();
    documentBytes_ = 0;
    GiveMemoryBack();
    CloseSpill();
    bodyFile_.reset();
    return;
  }
  if (!StatusRead) return;
  const size_t colon = Line.find(':');
  if (colon == std::string_view::npos) return;
  if (!EqualsNoCase(TrimBlanks(Line.substr(0, colon)), "Content-Length")) return;
  const std::string_view value = TrimBlanks(Line.substr(colon + 1));
  size_t length = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
  if (ec != std::errc() || end == value.data()) return;
  const auto limit = request_.MaxBodySize;
  // A compressed length says nothing of the decoded size the limit is on: the body's own bytes are counted.
  if (limit > 0 && length > static_cast<uint64_t>(limit) && !request_.Compressed) {
    TooLarge = true;  // no use reading what will be thrown away
    return;
  }
  if (GoesToBodyFile()) return;
  // Under a shared budget room is taken as the bytes come, never ahead.
  if (memory_ && !request_.SpillFolder.empty()) return;
  if (request_.SpillFolder.empty() || length <= static_cast<uint64_t>(request_.SpillBytes))
    Body().reserve(std::min({length, kMaxReserve, limit > 0 ? static_cast<size_t>(limit) : kMaxReserve}));
}

size_t THttpTransfer::OnHeader(char* Data, size_t Size, size_t Count, void* User) noexcept {
  auto& self = *static_cast<THttpTransfer*>(User);
  self.lastData_ = Clock::now();
  try {
    self.TakeHeader(std::string_view(Data, Size * Count));
  } catch (...) {
    self.Error = std::current_exception();
    return 0;
  }
  return self.TooLarge ? 0 : Size * Count;
}

size_t THttpTransfer::OnBody(char* Data, size_t Size, size_t Count, void* User) noexcept {
  auto& self = *static_cast<THttpTransfer*>(User);
  self.lastData_ = Clock::now();
  const size_t bytes = Size * Count;
  const auto limit = self.request_.MaxBodySize;
  if (limit > 0 && static_cast<uint64_t>(self.documentBytes_) + bytes > static_cast<uint64_t>(limit)) {
    self.TooLarge = true;
    return 0;
  }
  try {
    if (self.GoesToBodyFile()) {
      if (!self.bodyFile_) {
        self.bodyFile_ = OpenFile(self.request_.BodyFile, "ab");
        if (!self.bodyFile_) throw std::runtime_error("cannot write " + self.request_.BodyFile);
      }
      if (std::fwrite(Data, 1, bytes, self.bodyFile_.get()) != bytes)
        throw std::runtime_error("cannot write " + self.request_.BodyFile);
      self.documentBytes_ += static_cast<int64_t>(bytes);
      return bytes;
    }
    // A large body waiting for its turn goes to a file instead of memory, and
    // so does one the run's budget for bodies in memory has no room for.
    if (!self.spill_ && !self.request_.SpillFolder.empty()) {
      const auto grown = static_cast<int64_t>(bytes);
      bool spill = self.documentBytes_ + grown > self.request_.SpillBytes;
      if (!spill && self.memory_) {
        spill = !self.memory_->TryTake(grown);
        if (!spill) self.memoryHeld_ += grown;
      }
      if (spill) self.StartSpill();
    }
    if (self.spill_) {
      if (std::fwrite(Data, 1, bytes, self.spill_.get()) != bytes) throw std::runtime_error("cannot write " + self.spillPath_);
    } else {
      self.Body().append(Data, bytes);
    }
    self.documentBytes_ += static_cast<int64_t>(bytes);
  } catch (...) {
    self.Error = std::current_exception();
    return 0;
  }
  return bytes;
}

void THttpTransfer::StartSpill() {
  spillPath_ = (std::filesystem::path(request_.SpillFolder) /
                ("transfer-" + std::to_string(spillCount.fetch_add(1)) + ".part"))
                   .string();
  spill_.reset(std::fopen(spillPath_.c_str(), "wb"));
  if (!spill_) throw std::runtime_error("cannot write " + spillPath_);
  std::string& body = Body();
  if (std::fwrite(body.data(), 1, body.size(), spill_.get()) != body.size())
    throw std::runtime_error("cannot write " + spillPath_);
  std::string().swap(body);
  GiveMemoryBack();
}

void THttpTransfer::TakeDocument(std::string& Into) {
  if (!spillPath_.empty()) {
    spill_.reset();
    Into = LoadFileBytes(spillPath_);
    CloseSpill();
  } else if (&Body() != &Into) {
    Into = std::move(Body());
  }
  // Taken, the body is its client's: one page or picture a client, not the transfers'.
  GiveMemoryBack();
}

void THttpTransfer::PerformAlone(CURLM* Multi) {
  CURL* easy = easy_.get();
  if (curl_multi_add_handle(Multi, easy) != CURLM_OK) {
    Result = CURLE_FAILED_INIT;
    return;
  }
  CURLcode result = CURLE_OK;
  for (;;) {
    int running = 0;
    if (curl_multi_perform(Multi, &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    bool done = false;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi, &left)) {
      if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
        result = message->data.result;
        done = true;
      }
    }
    if (done || running == 0) break;
    // Looked at even while the peer is silent, when curl calls back nothing.
    if (OnProgress(this, 0, 0, 0, 0) != 0) {
      result = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    curl_multi_poll(Multi, nullptr, 0, kPollMilliseconds, nullptr);
  }
  curl_multi_remove_handle(Multi, easy);
  Finished(result);
}

void THttpTransfer::Finished(int CurlResult) {
  Result = CurlResult;
  if (errorBuffer_[0] != '\0') ErrorText = errorBuffer_;
  long version = CURL_HTTP_VERSION_NONE;
  if (StatusRead && curl_easy_getinfo(easy_.get(), CURLINFO_HTTP_VERSION, &version) == CURLE_OK) {
    switch (version) {
      case CURL_HTTP_VERSION_1_0: HttpVersion = 10; break;
      case CURL_HTTP_VERSION_1_1: HttpVersion = 11; break;
      case CURL_HTTP_VERSION_2_0: HttpVersion = 20; break;
      case CURL_HTTP_VERSION_3: HttpVersion = 30; break;
      default: break;
    }
  }
  // The handle must not keep pointers into what goes with the next request.
  curl_easy_setopt(easy_.get(), CURLOPT_HTTPHEADER, nullptr);
  curl_easy_setopt(easy_.get(), CURLOPT_CURLU, nullptr);
  spill_.reset();
  // A body file that cannot take its last bytes is no whole download.
  if (bodyFile_ && std::fflush(bodyFile_.get()) != 0 && !Error)
    Error = std::make_exception_ptr(std::runtime_error("cannot write " + request_.BodyFile));
  bodyFile_.reset();
}

bool THttpTransfer::GoesToBodyFile() const {
  return !request_.BodyFile.empty() && (LastStatus == 200 || LastStatus == 206);
}

}  // namespace tavrin
