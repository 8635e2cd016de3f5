// HTTP server engine over libmicrohttpd: listens on one IPv4 address and port,
// answers one request per connection on one thread per processor, streams files
// block by block (a file cut shorter while sent ends the connection). What to answer is the handler's business; the engine only
// carries it. Slow or greedy clients cannot take the server: connections are
// limited per client address and in all, a request's header must have come
// within a deadline from the connection's start, and a connection over a
// limit or past the deadline is closed at once. A request whose target holds a
// raw NUL, which would reach the handler cut short, is answered 400.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/FileDescriptor.h"

namespace tavrin {

struct THttpServerRequest {
  std::string_view Method;
  // The path of the request target exactly as sent: not percent-decoded,
  // without the query.
  std::string_view RawPath;
};

struct THttpServerResponse {
  int Status = 200;
  std::string ContentType;
  std::string Body;      // sent when File is not open
  TFileDescriptor File;  // when open: FileSize bytes from its start are sent
  uint64_t FileSize = 0;
};

struct THttpServerLimits {
  unsigned MaxPerClient = 64;    // connections open at once from one address
  unsigned MaxConnections = 0;   // in all; 0: 1,024 or what the file limit allows
  std::chrono::milliseconds HeaderDeadline{std::chrono::seconds(30)};

  // The defaults with TAVRIN_SERVE_MAX_PER_CLIENT, TAVRIN_SERVE_MAX_CONNECTIONS
  // and TAVRIN_SERVE_HEADER_SECONDS where they are set to a positive number.
  static THttpServerLimits FromEnvironment();
};

// Called on the engine's threads, several at a time.
using THttpServerHandler = std::function<THttpServerResponse(const THttpServerRequest&)>;

class THttpServerEngine {
public:
  explicit THttpServerEngine(THttpServerHandler Handler, THttpServerLimits Limits = {});
  ~THttpServerEngine();  // stops a running server
  THttpServerEngine(const THttpServerEngine&) = delete;
  THttpServerEngine& operator=(const THttpServerEngine&) = delete;

  // Binds Address ("0.0.0.0" for every IPv4 address) and Port (0: a free one)
  // and starts serving. Throws std::system_error when the address cannot be
  // bound, std::runtime_error when the engine does not start. No-op when running.
  void Start(const std::string& Address, uint16_t Port);
  // Closes the listening socket at once, then lets open connections finish
  // for up to Grace before cutting them. No-op when stopped.
  void Stop(std::chrono::milliseconds Grace = std::chrono::seconds(5));
  bool Active() const;
  // The port bound by the last Start (the real one when 0 was asked for).
  uint16_t Port() const;
  // Connections open right now.
  unsigned OpenConnections() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tavrin
