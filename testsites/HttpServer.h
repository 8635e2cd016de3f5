// A small HTTP/1.x server on 127.0.0.1 (or another loopback address) for tests and the stand-in sites: each
// connection on its own thread, the answer either built from status, headers
// and body or sent as raw bytes. An HTTP/1.1 request that does not ask to close
// keeps its connection open for the next one, as real sites do, when the answer
// has a length; everything else is one request per connection.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavrin::testsites {

struct HttpRequest {
  std::string Method, Target, Version;  // request line parts; Target verbatim incl. query
  std::vector<std::pair<std::string, std::string>> Headers;  // in received order, names as sent
  std::string RawHead;  // the request bytes up to and including the blank line
  std::string Body;     // by Content-Length, if any

  // The value of the first header of that name, in any case; empty when none.
  std::string Header(std::string_view Name) const;
};

struct HttpResponse {
  int Status = 200;
  std::string Reason = "OK";
  // Sent in order; Content-Length is added, and Connection: close when the connection ends with the answer.
  std::vector<std::pair<std::string, std::string>> Headers;
  std::string Body;
  std::optional<std::string> Raw;  // when set: exactly these bytes are sent, then the connection is closed
  // When set, the body is sent piece by piece instead of Body, without a
  // Content-Length of its own (the headers may carry one): each call fills
  // Piece and returns false when the body is done. Sending ends early when the
  // client goes away or the server stops.
  std::function<bool(std::string& Piece)> BodyStream{};
  bool Reset = false;  // when set: no answer, the connection is reset
};

// An answer of that status with a Content-Type and a body.
HttpResponse TypedAnswer(int Status, std::string_view Reason, std::string_view ContentType, std::string Body);

// May be called from several connection threads at once.
using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;

class HttpServer {
public:
  // Starts listening at once, on Address: another loopback address (127.0.0.2)
  // stands for another host, as the clients' per-host rules see it.
  explicit HttpServer(HttpHandler Handler, std::string Address = "127.0.0.1");
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  uint16_t Port() const;
  std::string BaseUrl() const;  // "http://<address>:<port>"
  // Connections accepted so far, and requests read on them.
  int AcceptedConnections() const;
  int RequestsServed() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tavrin::testsites
