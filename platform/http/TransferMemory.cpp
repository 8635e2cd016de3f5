/*
 * Keeps a byte count within a budget by compare-and-swap and records its peak.
 */
#include "platform/http/TransferMemory.h"

namespace tavrin {

bool TTransferMemory::TryTake(int64_t Bytes) {
  int64_t held = held_.load();
  do {
    // A failed swap reloads held, so the budget is tested anew.
    if (held + Bytes > budget_) return false;
  } while (!held_.compare_exchange_weak(held, held + Bytes));
  const int64_t now = held + Bytes;
  int64_t most = most_.load();
  while (now > most && !most_.compare_exchange_weak(most, now)) {
  }
  return true;
}

void TTransferMemory::Give(int64_t Bytes) { held_.fetch_sub(Bytes); }

}  // namespace tavrin
