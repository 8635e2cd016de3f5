/*
 * Fetches one http or https address at a time over a single curl handle, into a string or a file.
 * The constructor sets the options that stay the same; Get and GetToFile set MaxBytes and Sink and
 * call Perform, which sets the rest, runs the transfer and turns its outcome into a
 * TDownloadResult. Meanwhile curl calls OnHeader, OnBody and OnProgress, which share state with
 * Perform through Impl. A callback that ends the transfer sets a flag first, since curl's code
 * alone does not say why. One client must not run two transfers at once.
 */
#include "platform/http/DownloadClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>

#include "platform/OwnedFile.h"
#include "platform/http/CurlHandles.h"
#include "support/AsciiText.h"
#include "support/FormatText.h"
#include "support/FormatThousands.h"

namespace tavrin {

namespace {

constexpr const char* kUserAgent = "Mozilla/3.0 (compatible; Indy Library)";

using curl::GlobalInitOnce;

}  // namespace

struct TDownloadClient::Impl {
  curl::Easy Easy;
  curl::Slist Headers;
  char ErrorBuffer[CURL_ERROR_SIZE] = {};
  TDownloadClient* Owner = nullptr;

  // One transfer's state.
  std::function<bool(const char*, size_t)> Sink;
  int64_t Received = 0;
  bool Began = false;
  bool TooLong = false;
  bool SinkFailed = false;
  bool Stopped = false;
  int64_t MaxBytes = -1;

  static size_t OnHeader(char* Data, size_t Size, size_t Count, void* User) {
    auto& self = *static_cast<Impl*>(User);
    const std::string_view line(Data, Size * Count);
    // curl passes the head line by line, and a blank line ends it. The head of a 1xx answer comes
    // before the final one and is passed over; Began lets WorkBegin run only once per transfer.
    if (TrimBlanks(line).empty()) {
      long status = 0;
      curl_easy_getinfo(self.Easy.get(), CURLINFO_RESPONSE_CODE, &status);
      // The end of a final answer's head: the body follows.
      if (status >= 200 && !self.Began) {
        curl_off_t length = -1;
        curl_easy_getinfo(self.Easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        self.Began = true;
        if (self.Owner->Progress) self.Owner->Progress->WorkBegin(length > 0 ? length : 0);
      }
    }
    return Size * Count;
  }

  // curl calls this also while no data comes, so Stop is noticed during a wait too. A result other
  // than 0 ends the transfer.
  static int OnProgress(void* User, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& self = *static_cast<Impl*>(User);
    if (self.Owner->Stop && self.Owner->Stop()) {
      self.Stopped = true;
      return 1;
    }
    return 0;
  }

  static size_t OnBody(char* Data, size_t Size, size_t Count, void* User) {
    auto& self = *static_cast<Impl*>(User);
    const size_t bytes = Size * Count;
    // Checked before the sink sees the piece: with MaxBytes 1000 and 900 received, a piece of 100
    // passes, but one of 200 ends the transfer with 900 kept. This also catches answers that
    // announce no length. A negative MaxBytes means no limit.
    if (self.MaxBytes >= 0 && self.Received + static_cast<int64_t>(bytes) > self.MaxBytes) {
      self.TooLong = true;
      // A count other than the piece's size makes curl stop with a write error.
      return 0;
    }
    if (!self.Sink(Data, bytes)) {
      self.SinkFailed = true;
      return 0;
    }
    self.Received += static_cast<int64_t>(bytes);
    if (self.Owner->Progress) self.Owner->Progress->Work(self.Received);
    return bytes;
  }

  TDownloadResult Perform(std::string_view Url) {
    TDownloadResult result;
    Received = 0;
    Began = TooLong = SinkFailed = Stopped = false;
    ErrorBuffer[0] = '\0';
    if (!StartsWithNoCase(Url, "http://") && !StartsWithNoCase(Url, "https://")) {
      result.ErrorText = "http 또는 https 주소가 아닙니다: " + std::string(Url);
      return result;
    }
    CURL* easy = Easy.get();
    const std::string url(Url);
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // Rounded up to whole seconds, the unit of the low-speed time: 2500 ms gives 3. A transfer
    // slower than 1 byte a second for that long is ended.
    const long readSeconds = (Owner->ReadTimeoutMs + 999) / 1000;
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, readSeconds > 0 ? readSeconds : 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(Owner->ConnectTimeoutMs));
    // At least 1, because curl takes 0 as no limit.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<int64_t>(Owner->TotalTimeoutMs, 1)));
    // An announced length over the limit fails before any byte is taken.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MaxBytes >= 0 ? MaxBytes : 0));
    const auto started = std::chrono::steady_clock::now();
    const CURLcode rc = curl_easy_perform(easy);
    const auto took = std::chrono::steady_clock::now() - started;
    curl_easy_setopt(easy, CURLOPT_URL, nullptr);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    result.Status = static_cast<int>(status);
    if (Began && Owner->Progress) Owner->Progress->WorkEnd();

    // The flags are tested before the general branch, because curl reports a transfer ended by a
    // callback as an error of its own. One timeout code covers several limits, so the time taken
    // singles out the total one: with a total of 30000 ms, 29960 ms plus the margin of 50 counts
    // as the total running out.
    if (Stopped) {
      result.ErrorText = "받기를 중지했습니다.";
    } else if (TooLong || rc == CURLE_FILESIZE_EXCEEDED) {
      result.ErrorText = FormatText("받은 내용이 너무 깁니다 (%s바이트 넘음).", {FormatThousands(MaxBytes)});
    } else if (rc == CURLE_OPERATION_TIMEDOUT && took + std::chrono::milliseconds(50) >= std::chrono::milliseconds(Owner->TotalTimeoutMs)) {
      result.ErrorText = FormatText("%d초 안에 다 받지 못했습니다.", {(Owner->TotalTimeoutMs + 999) / 1000});
    } else if (SinkFailed) {
      result.ErrorText = "받은 내용을 파일에 쓸 수 없습니다.";
    } else if (rc == CURLE_OPERATION_TIMEDOUT) {
      result.ErrorText = FormatText("서버가 %d초 동안 아무것도 보내지 않았습니다.", {static_cast<int>(readSeconds)});
    } else if (rc != CURLE_OK) {
      result.ErrorText = std::string("연결할 수 없습니다: ") + (ErrorBuffer[0] ? ErrorBuffer : curl_easy_strerror(rc));
    } else if (status < 200 || status > 299) {
      // Redirects are not followed, so a 3xx answer ends here too.
      result.ErrorText = FormatText("서버가 오류로 답했습니다 (HTTP %d).", {static_cast<int>(status)});
    } else {
      result.Ok = true;
    }
    return result;
  }
};

TDownloadClient::TDownloadClient() : impl_(std::make_unique<Impl>()) {
  GlobalInitOnce();
  impl_->Owner = this;
  impl_->Easy.reset(curl_easy_init());
  if (!impl_->Easy) throw std::runtime_error("curl_easy_init failed");
  curl_slist* headers = curl_slist_append(nullptr, "Accept: text/html, */*");
  if (!headers) throw std::bad_alloc();
  impl_->Headers.reset(headers);

  CURL* easy = impl_->Easy.get();
  curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, impl_->Headers.get());
  curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  // The cookie engine without a file: cookies live as long as this client.
  curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
  // An empty proxy keeps curl from using one named in the environment.
  curl_easy_setopt(easy, CURLOPT_PROXY, "");
  curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, impl_->ErrorBuffer);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, impl_.get());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, impl_.get());
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Impl::OnProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, impl_.get());
  // curl calls OnProgress only while NOPROGRESS is 0.
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
}

TDownloadClient::~TDownloadClient() = default;

// Body also receives the content of an error answer, and after a failure it holds what had
// arrived, so look at Ok before using it.
TDownloadResult TDownloadClient::Get(std::string_view Url, std::string& Body, int64_t MaxBytes) {
  Body.clear();
  impl_->MaxBytes = MaxBytes;
  impl_->Sink = [&Body](const char* Data, size_t Size) {
    Body.append(Data, Size);
    return true;
  };
  TDownloadResult result = impl_->Perform(Url);
  impl_->Sink = nullptr;
  return result;
}

TDownloadResult TDownloadClient::GetToFile(std::string_view Url, const std::string& Path, int64_t MaxBytes) {
  TOwnedFile file(std::fopen(Path.c_str(), "wb"));
  if (!file) {
    TDownloadResult result;
    result.ErrorText = "파일을 만들 수 없습니다: " + Path + " (" + std::strerror(errno) + ")";
    return result;
  }
  impl_->MaxBytes = MaxBytes;
  impl_->Sink = [&file](const char* Data, size_t Size) { return std::fwrite(Data, 1, Size, file.get()) == Size; };
  TDownloadResult result = impl_->Perform(Url);
  impl_->Sink = nullptr;
  // fclose writes out what is still buffered, so a full disk may show only here; an earlier error
  // text is kept. release() gives up ownership first, so the file is not closed twice.
  if (std::fclose(file.release()) != 0 && result.Ok) {
    result.Ok = false;
    result.ErrorText = "받은 내용을 파일에 쓸 수 없습니다.";
  }
  return result;
}

}  // namespace tavrin
