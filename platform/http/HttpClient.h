// HTTP client with the exact behaviour the blog sites have always seen from us:
// HTTP/1.0, headers Host, Cookie, User-Agent only, no redirects, no decompression unless asked,
// a cookie store kept for the client's lifetime. Given a connection pool it
// keeps its connections open (HTTP/1.1, or HTTP/2 where offered) and sends the
// same header lines.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/http/ConnectionPool.h"
#include "platform/http/LoginCookies.h"
#include "platform/http/TransferEngine.h"
#include "platform/http/TransferSettings.h"

namespace tavrin {

// Why the last request did not bring a whole answer.
enum class THttpFailure {
  None,       // an answer with its whole body (whatever its status)
  NoAnswer,   // no status line: nothing listens, the connection broke, a garbled answer
  TimedOut,   // a wait for data ran past Timeout
  Broken,     // the body was cut short
  TooLarge,   // the body would pass MaxBodySize; Body is left empty
  Aborted,    // AbortCheck asked to stop
};

class THttpClient {
public:
  THttpClient();
  ~THttpClient();
  THttpClient(const THttpClient&) = delete;
  THttpClient& operator=(const THttpClient&) = delete;

  // Empties the request headers and the body, resets MimeType; keeps Cookies.
  void Clear();
  // Sends one request. False only when no status line was read (Status stays 500).
  bool Send(std::string_view Method, std::string_view Url);

  // Longest wait for incoming data, in milliseconds.
  int Timeout = 90000;
  // The least average rate of an answer after its grace time (TransferSettings.h); 0: any.
  int64_t LeastBytesPerSecond = tavrin::LeastBytesPerSecond();
  std::chrono::milliseconds LeastRateGrace = tavrin::LeastRateGrace();
  // Client settings that Clear() keeps: the User-Agent sent, and further request
  // header lines ("Name: value") sent after it, for a site that wants them.
  std::string UserAgent = "Mozilla/4.0 (compatible; Synapse)";
  std::vector<std::string> ExtraHeaders;

  // Largest body taken; a longer one is abandoned (TooLarge). 0: no limit.
  // Counted on the decoded body when Compressed.
  int64_t MaxBodySize = 0;
  // Set: asks for compressed answers (gzip, deflate, and br or zstd where
  // the linked curl decodes them) and decodes them; Body is the decoded answer.
  // Clear() keeps it. The 2008 sites' exact requests leave it unset.
  bool Compressed = false;
  // Looked at several times a second while a request is under way; true
  // abandons it (Aborted). Called on the requesting thread; must not throw.
  std::function<bool()> AbortCheck;
  // Null: HTTP/1.0 and a fresh connection for every request. Set: requests go
  // over the pool's open connections, shared with the other clients given it.
  std::shared_ptr<TConnectionPool> Pool;
  // A file of the certificates HTTPS servers are checked against, in place of
  // the system's; empty: the system's. Only tests set it, for a server of their own.
  std::string CaFile;
  // Set: every request goes through the engine, under its limits, and one it
  // already fetched ahead (the same method, URL and header lines, cookies
  // aside) is taken from it instead of being sent again; its Set-Cookie lines
  // are taken then, as if it had come just now.
  std::shared_ptr<TTransferEngine> Engine;
  // The most of this client's transfers at once to one host, on the engine; 0: the engine's total.
  int HostLimit = 0;
  // The run's temp folder: a large body fetched ahead waits there instead of in memory.
  std::string SpillFolder;
  // Set (for a client without an Engine): the body of a 200 or 206 answer is
  // appended to this file as it comes, and Body stays empty; the body of any
  // other answer is in Body as usual. Clear() keeps it.
  std::string BodyFile;

  // Asks the engine for a request this client will send later, with these
  // header lines in place of ExtraHeaders; does nothing without an engine.
  TTransferEngine::TTicket FetchAhead(std::string_view Method, std::string_view Url,
                                      const std::vector<std::string>& ExtraHeaderLines, int64_t Priority,
                                      const TTransferEngine::TTicket& After = {},
                                      TTransferEngine::TAnswerCheck AfterAllows = {});

  int Status = 500;
  std::string ResultString;
  std::string MimeType = "text/html";
  std::string Body;                     // body of the last answer
  std::vector<std::string> Headers;         // response header lines of the last answer
  std::vector<std::pair<std::string, std::string>> Cookies;  // name, value
  // The owner's login, apart from Cookies: sent only to the hosts it belongs
  // to (LoginCookies.h), and a cookie of its names that an answer sets never
  // goes into Cookies. Clear() keeps it; null: none.
  std::shared_ptr<TLoginCookies> Login;
  std::string ErrorText;                    // why a request failed, for messages
  THttpFailure Failure = THttpFailure::None;  // of the last request
  // The protocol of the last answer: 10 (HTTP/1.0), 11, 20 or 30; 0 when none came.
  int HttpVersion = 0;

private:
  // Reads the transfer's answer into the client's fields, as if it had come just now.
  bool TakeAnswer(THttpTransfer& Transfer);
  void TakeHeaderLine(std::string_view Line, bool& StatusRead, std::string_view Url);
  void StoreCookie(std::string_view SetCookieValue, std::string_view Url);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tavrin
