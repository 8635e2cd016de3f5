// The answer bytes that the transfers of one engine hold in memory while they
// wait to be taken, counted against one budget for all of them: past it, a
// body goes on in the run's temp folder instead (HttpTransfer). So memory stays
// bounded however large the pages and however many transfers run at once.
// Counted are the bytes as the body callback gets them, after any decoding.
// Safe to share between threads.
#pragma once

#include <atomic>
#include <cstdint>

namespace tavrin {

class TTransferMemory {
public:
  explicit TTransferMemory(int64_t Budget) : budget_(Budget) {}

  // Counts Bytes more when the total stays within the budget; false, with
  // nothing counted, otherwise.
  bool TryTake(int64_t Bytes);
  void Give(int64_t Bytes);

  int64_t Budget() const { return budget_; }
  int64_t Held() const { return held_.load(); }
  // The most held at once so far, for tests and benchmarks.
  int64_t MostHeld() const { return most_.load(); }

private:
  const int64_t budget_;
  std::atomic<int64_t> held_{0};
  std::atomic<int64_t> most_{0};
};

}  // namespace tavrin
