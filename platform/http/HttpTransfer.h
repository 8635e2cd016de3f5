// One request as THttpClient sends it, set up on its own curl handle, and the
// raw answer that came back: the header lines as they came and the body. The
// client makes it and reads the answer; in between it runs on the client's own
// thread or on the transfer engine's. Only the platform's HTTP code uses it.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/OwnedFile.h"
#include "platform/http/CurlHandles.h"
#include "platform/http/ConnectionPool.h"
#include "platform/http/TransferMemory.h"

namespace tavrin {

// A status line's code and what follows it ("HTTP/1.1 200 OK": 200, " OK");
// none when the line has no code after its protocol.
struct THttpStatusLine {
  int Code = 0;
  std::string_view Rest;
};
std::optional<THttpStatusLine> ReadStatusLine(std::string_view Line);

class THttpTransfer {
public:
  using Clock = std::chrono::steady_clock;

  THttpTransfer();
  ~THttpTransfer();
  THttpTransfer(const THttpTransfer&) = delete;
  THttpTransfer& operator=(const THttpTransfer&) = delete;

  // What goes out. Header lines are sent in this order; curl adds none of its own.
  struct TRequest {
    std::string Method;
    std::string Url;
    std::vector<std::string> HeaderLines;  // after the Host line, which Prepare makes
    std::shared_ptr<TConnectionPool> Pool;  // null: HTTP/1.0, a fresh connection
    int Timeout = 90000;                    // longest wait for data, ms
    // Once connected this long, the body must have come at this average rate
    // at least; 0: any rate. A whole answer that trickles is no answer.
    int64_t LeastBytesPerSecond = 0;
    std::chrono::milliseconds LeastRateGrace{60000};
    int64_t MaxBodySize = 0;            // 0: no limit, else counted on the decoded body
    // Asks for a compressed answer (Accept-Encoding: what the linked curl
    // decodes) and decodes it as it comes: Body and MaxBodySize are the decoded bytes.
    bool Compressed = false;
    // Looked at from curl's callbacks; only for a transfer run on the client's thread.
    std::function<bool()> AbortCheck;
    // A body past this many bytes is kept in a file in this folder until it is taken; empty: in memory.
    std::string SpillFolder;
    int64_t SpillBytes = int64_t{8} << 20;
    // Certificates HTTPS servers are checked against in place of the system's; empty: the system's.
    std::string CaFile;
    // Where the body goes as it comes, for a client that watches it grow; null: the transfer's own.
    std::string* Body = nullptr;
    // Set: the body of a 200 or 206 answer is appended to this file as it
    // comes and none of it stays in memory; any other answer's body is kept as usual.
    std::string BodyFile;
  };

  // Sets the handle up for Request, forgetting the last answer; false with
  // ErrorText when the URL cannot be sent.
  bool Prepare(TRequest Request);
  // Runs it to its end on this thread, through the client's own multi handle.
  void PerformAlone(CURLM* Multi);
  // Takes curl's result once the transfer has left its multi handle.
  void Finished(int CurlResult);

  // The request's identity: the same request sent twice has the same key.
  // Cookies are left out: they are sent as the client held them when it asked.
  const std::string& Key() const { return key_; }
  // scheme://host:port, for the engine's limits per host.
  const std::string& HostKey() const { return hostKey_; }
  const TRequest& Request() const { return request_; }
  CURL* Easy() const { return easy_.get(); }

  // For the engine: the budget its bodies in memory count against, shared by
  // all its transfers; a body that would pass it goes to the spill folder
  // (one without a spill folder is not counted: it has nowhere else to go).
  void ShareMemory(std::shared_ptr<TTransferMemory> Memory) { memory_ = std::move(Memory); }

  // For the engine: a transfer given up from another thread, and the checks
  // its poll loop makes.
  std::atomic<bool> Abandon{false};
  bool WaitedPastLimit();

  // The answer. HeaderLines holds every line (status lines too), without CR LF.
  std::vector<std::string> HeaderLines;
  bool StatusRead = false;
  int LastStatus = 0;  // of the last status line
  int HttpVersion = 0;  // the protocol it came in: 10, 11, 20 or 30; 0 when none came
  bool WaitedTooLong = false;
  bool TooSlow = false;  // slower than the least rate: WaitedTooLong is set too
  bool TooLarge = false;
  bool Aborted = false;
  int Result = 0;  // curl's result code
  std::string ErrorText;  // curl's error buffer, when it said something
  std::exception_ptr Error;  // thrown in a callback, rethrown by the client
  // Moves the body into Into, read back from its file when it went to one.
  void TakeDocument(std::string& Into);
  // Bytes of the body taken so far, decoded: what size bounds and budgets count.
  int64_t BodyBytes() const { return documentBytes_; }
  // The body as it stands, when it is in memory; empty when it went to a file.
  std::string_view BodyInMemory() { return spillPath_.empty() ? std::string_view(Body()) : std::string_view(); }
  bool BodyIsInMemory() const { return spillPath_.empty(); }

private:
  static int OnProgress(void* User, curl_off_t, curl_off_t, curl_off_t, curl_off_t) noexcept;
  static size_t OnHeader(char* Data, size_t Size, size_t Count, void* User) noexcept;
  static size_t OnBody(char* Data, size_t Size, size_t Count, void* User) noexcept;
  void TakeHeader(std::string_view Line);
  void ResetAnswer();
  void CloseSpill();
  void GiveMemoryBack();
  // Moves what came so far into a new file of the spill folder; the rest follows it there.
  void StartSpill();
  bool GoesToBodyFile() const;
  std::string& Body() { return request_.Body != nullptr ? *request_.Body : document_; }

  TRequest request_;
  std::string key_;
  std::string hostKey_;
  curl::Easy easy_;
  curl::Url url_;
  curl::Slist headers_;
  char errorBuffer_[CURL_ERROR_SIZE] = {};
  bool connected_ = false;
  Clock::time_point lastData_;
  Clock::time_point connectedAt_;
  std::string document_;
  int64_t documentBytes_ = 0;
  std::string spillPath_;
  TOwnedFile spill_;
  TOwnedFile bodyFile_;  // open while a 2xx body goes to request_.BodyFile
  std::shared_ptr<TTransferMemory> memory_;
  int64_t memoryHeld_ = 0;  // of memory_, for the body in memory
};

}  // namespace tavrin
