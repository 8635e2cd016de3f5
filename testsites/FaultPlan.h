// Ways a stand-in host misbehaves on purpose: error answers, resets, bodies
// that are huge, endless or trickle in. A host asks the plan first and answers
// with the fault when one applies to the request. Shared by a site's hosts;
// tests change it while the hosts' threads read it.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "testsites/HttpServer.h"

namespace tavrin::testsites {

enum class FaultKind {
  Status,   // an error page with Status (and Retry-After when given)
  Reset,    // the connection is reset before any answer
  Huge,     // 200 with a body of Bytes bytes, no Content-Length
  Endless,  // 200 with a body that never ends
  Trickle,  // 200 announcing Bytes bytes, sending one byte each Interval
};

struct Fault {
  std::string Target;  // applies to requests whose target holds this text
  FaultKind Kind = FaultKind::Status;
  int Times = -1;      // how many such requests get it; -1: every one
  int Status = 503;
  std::string RetryAfter{};
  int64_t Bytes = 0;
  std::chrono::milliseconds Interval{100};
};

class FaultPlan {
public:
  void Add(Fault NewFault);
  void Clear();
  // The faulty answer for this request, if a fault applies (and counts it).
  std::optional<HttpResponse> Answer(const HttpRequest& Request);
  // How many requests a fault has answered so far, by its Target.
  int Served(const std::string& Target) const;

  // The site answers every list page past its last with the last one again.
  std::atomic<bool> RepeatLastListPage{false};

private:
  struct Entry {
    Fault Rule;
    int Served = 0;
  };
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
};

}  // namespace tavrin::testsites
