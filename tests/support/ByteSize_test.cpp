// Sizes as a user types them for --wxr-part-size, read as PHP reads its own.
#include <gtest/gtest.h>

#include "support/ByteSize.h"

namespace tavrin {
namespace {

TEST(ByteSize, ReadsSizesAsPhpDoesAndRefusesTheRest) {
  struct Case {
    const char* Text;
    std::optional<int64_t> Want;
  };
  const Case cases[] = {
      {"0", 0},
      {"2000000", 2000000},
      {"2M", 2097152},  // PHP's upload_max_filesize = 2M
      {"1.9M", 1992294},  // 1.9 × 1024², cut, never past it
      {"1.9m", 1992294},
      {"500K", 512000},
      {"500kb", 512000},
      {"1G", 1073741824},
      {".5M", 524288},
      {"", std::nullopt},
      {"M", std::nullopt},
      {"-1", std::nullopt},
      {"1.9 M", std::nullopt},
      {"2MiB", std::nullopt},
      {"12B", std::nullopt},  // a B alone is no unit of its own
      {"1e6", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"9999999999G", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseByteSize(c.Text), c.Want) << c.Text;
}

TEST(ByteSize, SaysASizeTheWayAPersonReadsIt) {
  EXPECT_EQ(FormatByteSize(900), "900 byte");
  EXPECT_EQ(FormatByteSize(1992294), "1.9 MB");
  EXPECT_EQ(FormatByteSize(2097152), "2 MB");
  EXPECT_EQ(FormatByteSize(512000), "500 KB");
}

}  // namespace
}  // namespace tavrin
