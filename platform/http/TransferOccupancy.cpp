/*
 * Keeps a tally of the seconds spent at each number of running transfers. A clock gathers time in
 * slots of its own and adds them to one process-wide tally under a mutex, now and then from its
 * notes and finally when destroyed. Readers get a copy made under the same mutex.
 */
#include "platform/http/TransferOccupancy.h"

#include <algorithm>

namespace tavrin {

namespace {

std::mutex& ProcessMutex() {
  static std::mutex mutex;
  return mutex;
}

TTransferOccupancy& ProcessFigures() {
  static TTransferOccupancy figures;
  return figures;
}

// A long run's figures reach the process at least this often.
constexpr std::chrono::seconds kFlushPeriod{1};

}  // namespace

double TTransferOccupancy::TotalSeconds() const {
  double total = 0;
  for (const double seconds : Seconds) total += seconds;
  return total;
}

// One second with 0 transfers and three with 2 give 6 / 4 = 1.5. The last slot weighs 16 even when
// more ran.
double TTransferOccupancy::MeanInFlight() const {
  double weighted = 0;
  for (size_t i = 0; i < Seconds.size(); ++i) weighted += static_cast<double>(i) * Seconds[i];
  const double total = TotalSeconds();
  return total > 0 ? weighted / total : 0.0;
}

TTransferOccupancy TransferOccupancySoFar() {
  std::lock_guard lock(ProcessMutex());
  return ProcessFigures();
}

TOccupancyClock::TOccupancyClock() : since_(Clock::now()), flushed_(since_) {}

TOccupancyClock::~TOccupancyClock() {
  // Books the stretch since the last note, which would otherwise be lost.
  Note(0, false);
  AddToProcess();
}

void TOccupancyClock::Note(int Running, bool RequestsWaiting) {
  const auto now = Clock::now();
  const double seconds = std::chrono::duration<double>(now - since_).count();
  // The elapsed time belongs to the count that held until now, so the old running_ picks the slot;
  // a count of 20 lands in slot 16.
  const auto slot = static_cast<size_t>(std::clamp(running_, 0, TTransferOccupancy::MaxCounted));
  own_.Seconds[slot] += seconds;
  if (waiting_) own_.SecondsWithRequestsWaiting[slot] += seconds;
  since_ = now;
  running_ = Running;
  waiting_ = RequestsWaiting;
  if (now - flushed_ >= kFlushPeriod) {
    AddToProcess();
    flushed_ = now;
  }
}

void TOccupancyClock::AddToProcess() {
  std::lock_guard lock(ProcessMutex());
  TTransferOccupancy& figures = ProcessFigures();
  for (size_t i = 0; i < own_.Seconds.size(); ++i) {
    figures.Seconds[i] += own_.Seconds[i];
    figures.SecondsWithRequestsWaiting[i] += own_.SecondsWithRequestsWaiting[i];
  }
  // Emptied so that the next flush doesn't add the same seconds twice.
  own_ = {};
}

}  // namespace tavrin
