// Runs many HTTP requests at once on one curl multi handle of its own thread:
// requests fetched ahead of need, and those a client is waiting for. At most
// Total transfers at once, and at most each request's host limit to one host;
// a host that answers 429 or sends Retry-After is asked one request at a time
// for the rest of the run, and nothing more for as long as it said. Waiting
// requests start by priority (lower first), then in the order they came;
// except that a freed place goes to a request a client waits for, then to a
// host held below the total, and only then to the others.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/http/TransferMemory.h"
#include "platform/http/TransferSettings.h"

namespace tavrin {

class THttpTransfer;

class TTransferEngine {
public:
  struct TSettings {
    int Total = 4;
    // Looked at on the engine's thread at least every 50 ms; true abandons every transfer.
    std::function<bool()> AbortCheck;
    // A Retry-After is followed up to this long.
    std::chrono::milliseconds MaxRetryAfter{std::chrono::seconds(60)};
    // The most answer bytes all its transfers hold in memory together before
    // a body goes on in its client's spill folder (TransferSettings.h).
    int64_t MemoryBudget = TransferMemoryBudget();
  };
  struct TEntry;
  using TTicket = std::shared_ptr<TEntry>;

  explicit TTransferEngine(TSettings Settings);
  ~TTransferEngine();
  TTransferEngine(const TTransferEngine&) = delete;
  TTransferEngine& operator=(const TTransferEngine&) = delete;

  // Queues a prepared request fetched ahead of need. HostLimit: the most of
  // these at once to its host (0: Total). After: it starts only once that one
  // has brought a whole 200 answer whose body AfterAllows takes (called on the
  // engine's thread), and is dropped otherwise.
  using TAnswerCheck = std::function<bool(std::string_view Body)>;
  TTicket Submit(std::shared_ptr<THttpTransfer> Transfer, int64_t Priority, int HostLimit, const TTicket& After = {},
                 TAnswerCheck AfterAllows = {});
  // A request needed now: the same request queued, under way or answered is
  // taken instead, else this one is sent before any other. Waits for its end;
  // AbortCheck (the caller's) gives it up.
  std::shared_ptr<THttpTransfer> Fetch(std::shared_ptr<THttpTransfer> Transfer, int HostLimit,
                                       const std::function<bool()>& AbortCheck);
  // The body of a request fetched ahead, once it has brought a whole 200
  // answer and while no client has taken it; false otherwise, and for a body
  // that waits in a file (too large to be copied for a look ahead).
  bool AnswerSoFar(const TTicket& Entry, std::string& Body) const;
  // Forgets what was fetched ahead for priorities below Priority and not taken.
  void DropBefore(int64_t Priority);

  // The budget its transfers' bodies count against, for tests and benchmarks.
  const TTransferMemory& Memory() const;

  // For tests and the progress of a run: whether the host (scheme://host:port) was cut to one at a time.
  bool HostLimited(std::string_view HostKey) const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tavrin
