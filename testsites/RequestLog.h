// Every request the stand-in hosts received, in arrival order, shared by the
// hosts of one stand-in site so tests see the order across hosts.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "testsites/HttpServer.h"

namespace tavrin::testsites {

struct RecordedRequest {
  std::string Host;         // which stand-in host answered, e.g. "naver", "naver-pictures"
  std::string RequestLine;  // "GET /path?query HTTP/1.0"
  std::string Target;       // the request target verbatim
  std::vector<std::pair<std::string, std::string>> Headers;  // in received order
  // When the request was read, and when its handler had its answer ready.
  std::chrono::steady_clock::time_point Started, Ended;
  uint64_t Id = 0;

  // Value of the first header of that name (letter case ignored).
  std::optional<std::string> Header(std::string_view Name) const;
  std::vector<std::string> HeaderNames() const;
};

class RequestLog {
public:
  // Returns the entry's id, for Finished.
  uint64_t Add(std::string_view Host, const HttpRequest& Request);
  void Finished(uint64_t Id);
  std::vector<RecordedRequest> Entries() const;
  // Targets of the requests to one host, in order.
  std::vector<std::string> Targets(std::string_view Host) const;
  void Clear();

private:
  mutable std::mutex mutex_;
  std::vector<RecordedRequest> entries_;
  uint64_t nextId_ = 0;
};

}  // namespace tavrin::testsites
