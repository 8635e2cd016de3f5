// The update service's HTTP client over libcurl: the request the maker's
// service has always seen from the update dialog (User-Agent "Mozilla/3.0
// (compatible; Indy Library)", Accept "text/html, */*"), cookies kept for the
// client's life, no proxy, http and https only, no redirects followed, a bound
// on every wait for data, on each transfer's whole time and on its size.
// Transfers report their progress and can be stopped.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tavrin {

class TTransferProgress {
public:
  virtual ~TTransferProgress() = default;
  // Max is the answer's announced length, 0 when it announces none.
  virtual void WorkBegin(int64_t Max) = 0;
  virtual void Work(int64_t Count) = 0;
  virtual void WorkEnd() = 0;
};

struct TDownloadResult {
  bool Ok = false;       // a 2xx answer, read whole
  int Status = 0;        // 0 when no answer came
  std::string ErrorText; // for the user, when not Ok
};

class TDownloadClient {
public:
  TDownloadClient();
  ~TDownloadClient();
  TDownloadClient(const TDownloadClient&) = delete;
  TDownloadClient& operator=(const TDownloadClient&) = delete;

  // GETs Url into Body; an answer longer than MaxBytes fails.
  TDownloadResult Get(std::string_view Url, std::string& Body, int64_t MaxBytes);
  // GETs Url into the file at Path, which is created or emptied first; an
  // answer longer than MaxBytes stops and fails.
  TDownloadResult GetToFile(std::string_view Url, const std::string& Path, int64_t MaxBytes);

  int ReadTimeoutMs = 60000;     // longest time without any data
  int ConnectTimeoutMs = 60000;
  int64_t TotalTimeoutMs = 600000;  // longest time for one transfer, however it trickles
  // Asked while a transfer runs; true stops it, and it fails.
  std::function<bool()> Stop;
  TTransferProgress* Progress = nullptr;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tavrin
