// Connections kept open between requests and shared by the HTTP clients of one
// run, so that a site asked a thousand times is connected to a few times:
// HTTP/1.1 keep-alive, and HTTP/2 where a TLS server offers it.
#pragma once

#include <memory>

namespace tavrin {

class TConnectionPool {
public:
  TConnectionPool();
  ~TConnectionPool();
  TConnectionPool(const TConnectionPool&) = delete;
  TConnectionPool& operator=(const TConnectionPool&) = delete;

  // curl's share handle, for our HTTP client only.
  void* Handle() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tavrin
