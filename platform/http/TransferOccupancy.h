// How many transfers the engines of this process had under way, over time,
// and how long requests stood waiting while fewer than the engine's total ran
// (held by the rule per host, or by a wait a host asked for): what tells
// whether a run keeps its transfers busy. Summed over every engine since the
// process started; each engine adds its time as it goes.
#pragma once

#include <array>
#include <chrono>
#include <mutex>

namespace tavrin {

struct TTransferOccupancy {
  static constexpr int MaxCounted = 16;  // the last slot: that many or more
  // Seconds spent with i transfers under way, and of those the seconds in
  // which requests were waiting to start.
  std::array<double, MaxCounted + 1> Seconds{};
  std::array<double, MaxCounted + 1> SecondsWithRequestsWaiting{};

  double TotalSeconds() const;
  // The mean number of transfers under way over TotalSeconds.
  double MeanInFlight() const;
};

// What every engine of this process has added so far.
TTransferOccupancy TransferOccupancySoFar();

// An engine's clock: told each change of its count, under the engine's lock.
class TOccupancyClock {
public:
  using Clock = std::chrono::steady_clock;
  TOccupancyClock();
  ~TOccupancyClock();  // adds what is left to the process's figures
  TOccupancyClock(const TOccupancyClock&) = delete;
  TOccupancyClock& operator=(const TOccupancyClock&) = delete;

  void Note(int Running, bool RequestsWaiting);

private:
  void AddToProcess();
  TTransferOccupancy own_;
  Clock::time_point since_;
  Clock::time_point flushed_;
  int running_ = 0;
  bool waiting_ = false;
};

}  // namespace tavrin
