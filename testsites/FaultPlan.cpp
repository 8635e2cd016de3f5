/*
 * Chooses the first fault that fits a request and builds its answer. Rules keep the order in which
 * they were added, and one mutex guards them and their counters. A body stream is built under the
 * lock but runs later without it, so a slow or endless body does not hold up other requests.
 */
#include "testsites/FaultPlan.h"

#include <algorithm>
#include <memory>
#include <thread>

namespace tavrin::testsites {

namespace {

constexpr size_t PieceSize = 64 * 1024;

HttpResponse FaultAnswer(const Fault& Rule) {
  HttpResponse response;
  switch (Rule.Kind) {
    case FaultKind::Status:
      response.Status = Rule.Status;
      response.Reason = "Fault";
      response.Headers.emplace_back("Content-Type", "text/html");
      if (!Rule.RetryAfter.empty()) response.Headers.emplace_back("Retry-After", Rule.RetryAfter);
      response.Body = "<html><body>stand-in fault " + std::to_string(Rule.Status) + "</body></html>";
      break;
    case FaultKind::Reset:
      response.Reset = true;
      break;
    case FaultKind::Huge:
    case FaultKind::Endless: {
      response.Headers.emplace_back("Content-Type", "text/html");
      // The count is shared, so copies of the stream function count down the same number. -1
      // stands for endless.
      auto left = std::make_shared<int64_t>(Rule.Kind == FaultKind::Huge ? Rule.Bytes : -1);
      response.BodyStream = [left](std::string& Piece) {
        // 150000 bytes go out as pieces of 65536, 65536 and 18928; the last call returns false.
        const int64_t size = *left < 0 ? int64_t{PieceSize} : std::min<int64_t>(*left, PieceSize);
        Piece.assign(static_cast<size_t>(size), 'x');
        if (*left < 0) return true;
        *left -= size;
        return *left > 0;
      };
      break;
    }
    case FaultKind::Trickle: {
      response.Headers.emplace_back("Content-Type", "image/jpeg");
      // Set here because the server adds no length to a streamed body.
      response.Headers.emplace_back("Content-Length", std::to_string(Rule.Bytes));
      auto left = std::make_shared<int64_t>(Rule.Bytes);
      response.BodyStream = [left, interval = Rule.Interval](std::string& Piece) {
        std::this_thread::sleep_for(interval);
        Piece = "x";
        return --*left > 0;
      };
      break;
    }
  }
  return response;
}

}  // namespace

void FaultPlan::Add(Fault NewFault) {
  std::lock_guard lock(mutex_);
  entries_.push_back(Entry{std::move(NewFault), 0});
}

void FaultPlan::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

std::optional<HttpResponse> FaultPlan::Answer(const HttpRequest& Request) {
  std::lock_guard lock(mutex_);
  for (auto& entry : entries_) {
    if (Request.Target.find(entry.Rule.Target) == std::string::npos) continue;
    // A used-up rule lets later ones through: 503 with Times 2, then a 404 rule, gives 503, 503,
    // 404.
    if (entry.Rule.Times >= 0 && entry.Served >= entry.Rule.Times) continue;
    ++entry.Served;
    return FaultAnswer(entry.Rule);
  }
  return std::nullopt;
}

// Compares the whole Target text of the rule, not the request. Clear drops these counts too.
int FaultPlan::Served(const std::string& Target) const {
  std::lock_guard lock(mutex_);
  int served = 0;
  for (const auto& entry : entries_)
    if (entry.Rule.Target == Target) served += entry.Served;
  return served;
}

}  // namespace tavrin::testsites
