/*
 * Checks that retry pauses and size limits are read from environment variables, and that an unset
 * or unusable value gives the default. Each case sets its variable through a guard that clears it
 * again before the next case.
 */
#include "platform/http/TransferSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "testsites/EnvironmentVariable.h"

namespace tavrin {
namespace {

using std::chrono::milliseconds;

// Sets the variable, or unsets it for a null Value, for the length of a scope. The end of the
// scope unsets it and does not bring back an earlier value. Only the pointer to the name is kept,
// so the name must outlive the guard.
class SettingGuard {
public:
  SettingGuard(const char* Name, const char* Value) : name_(Name) {
    if (Value != nullptr)
      ::setenv(Name, Value, 1);
    else
      ::unsetenv(Name);
  }
  ~SettingGuard() { ::unsetenv(name_); }

private:
  const char* name_;
};

TEST(TransferSettings, RetryPausesFromTheEnvironmentOrTheDefaults) {
  const std::vector<milliseconds> defaults{milliseconds(1000), milliseconds(3000)};
  struct Case {
    const char* Value;
    std::vector<milliseconds> Pauses;
  };
  // One bad part rejects the whole list: "5,x" gives both defaults, not a single pause of 5.
  const Case cases[] = {
      {nullptr, defaults},
      {"", defaults},
      {"10,30", {milliseconds(10), milliseconds(30)}},
      {"0", {milliseconds(0)}},
      {"5,x", defaults},
      {"-5", defaults},
      {"10,", defaults},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Value ? c.Value : "(unset)");
    SettingGuard guard("TAVRIN_RETRY_PAUSES_MS", c.Value);
    EXPECT_EQ(RetryPauses(), c.Pauses);
  }
}

TEST(TransferSettings, SizeLimitsFromTheEnvironmentOrTheDefaults) {
  struct Case {
    const char* Value;
    int64_t Page;
  };
  // Unlike a pause, a limit of 0 is not accepted and falls back to 32 << 20, which is 33554432
  // bytes.
  const Case cases[] = {
      {nullptr, int64_t{32} << 20}, {"1000", 1000}, {"0", int64_t{32} << 20}, {"-1", int64_t{32} << 20},
      {"12MB", int64_t{32} << 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Value ? c.Value : "(unset)");
    SettingGuard guard("TAVRIN_MAX_PAGE_BYTES", c.Value);
    EXPECT_EQ(MaxPageBytes(), c.Page);
  }
  SettingGuard picture("TAVRIN_MAX_PICTURE_BYTES", nullptr);
  EXPECT_EQ(MaxPictureBytes(), int64_t{256} << 20);
}

}  // namespace
}  // namespace tavrin
