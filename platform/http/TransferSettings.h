// How much a run takes from the sites and how patiently it asks again. Every
// value has a built-in default and an environment override, like the endpoints.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

namespace tavrin {

// Largest page body taken (TAVRIN_MAX_PAGE_BYTES; 32 MB).
int64_t MaxPageBytes();
// Largest picture taken (TAVRIN_MAX_PICTURE_BYTES; 256 MB).
int64_t MaxPictureBytes();
// Pauses before the second and the third try of a page
// (TAVRIN_RETRY_PAUSES_MS, ","-separated milliseconds; 1000,3000).
std::vector<std::chrono::milliseconds> RetryPauses();
// The least a page or picture must bring on average once its grace time has
// passed: a host that trickles it is given up (TAVRIN_LEAST_BYTES_PER_SECOND,
// 2048; TAVRIN_LEAST_RATE_GRACE_SECONDS, 60).
int64_t LeastBytesPerSecond();
std::chrono::milliseconds LeastRateGrace();
// The most answer bytes a run's transfers hold in memory together, fetched
// ahead and waiting to be taken; past it, and past 8 MB for any one body, a
// body waits in the run's temp folder (TAVRIN_TRANSFER_MEMORY_BYTES; 64 MB).
int64_t TransferMemoryBudget();

}  // namespace tavrin
