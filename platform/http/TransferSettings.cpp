/*
 * Reads the limits of a run from the environment at each call, caching nothing. Sizes, the rate
 * and the grace time fall back to a built-in default when their variable is missing, malformed or
 * zero. The retry pauses pass each piece of their list through the same strict number reader, but
 * there zero is valid.
 */
#include "platform/http/TransferSettings.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace tavrin {

namespace {

constexpr int64_t DefaultMaxPageBytes = int64_t{32} << 20;
constexpr int64_t DefaultMaxPictureBytes = int64_t{256} << 20;
constexpr int64_t DefaultTransferMemoryBudget = int64_t{64} << 20;

bool ReadNumber(std::string_view Text, int64_t& Value) {
  const auto [end, ec] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
  // The whole text must be the number: "12x", "", " 5" and "-1" are refused, as is a value too
  // large for 64 bits.
  return ec == std::errc() && end == Text.data() + Text.size() && Value >= 0;
}

// A positive whole number from the environment, else the default.
int64_t EnvBytes(const char* Name, int64_t Default) {
  const char* text = std::getenv(Name);
  int64_t value = 0;
  return text != nullptr && ReadNumber(text, value) && value > 0 ? value : Default;
}

}  // namespace

int64_t MaxPageBytes() { return EnvBytes("TAVRIN_MAX_PAGE_BYTES", DefaultMaxPageBytes); }
int64_t MaxPictureBytes() { return EnvBytes("TAVRIN_MAX_PICTURE_BYTES", DefaultMaxPictureBytes); }

int64_t LeastBytesPerSecond() { return EnvBytes("TAVRIN_LEAST_BYTES_PER_SECOND", 2048); }
std::chrono::milliseconds LeastRateGrace() {
  return std::chrono::seconds(EnvBytes("TAVRIN_LEAST_RATE_GRACE_SECONDS", 60));
}

int64_t TransferMemoryBudget() { return EnvBytes("TAVRIN_TRANSFER_MEMORY_BYTES", DefaultTransferMemoryBudget); }

std::vector<std::chrono::milliseconds> RetryPauses() {
  using std::chrono::milliseconds;
  const std::vector<milliseconds> defaults{milliseconds(1000), milliseconds(3000)};
  const char* text = std::getenv("TAVRIN_RETRY_PAUSES_MS");
  if (text == nullptr || *text == '\0') return defaults;
  std::vector<milliseconds> pauses;
  std::string_view rest = text;
  for (;;) {
    const size_t comma = rest.find(',');
    int64_t value = 0;
    // One bad piece discards the whole list, even the empty piece after a trailing comma:
    // "500,2000" gives two pauses, "500," gives the defaults.
    if (!ReadNumber(rest.substr(0, comma), value)) return defaults;
    pauses.emplace_back(value);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return pauses;
}

}  // namespace tavrin
