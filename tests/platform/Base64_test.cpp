// Base64 as the backup file embeds pictures: the standard alphabet, padded,
// never a line break however long.
#include "platform/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrin {
namespace {

TEST(Base64, EncodesTheStandardVectorsPaddedAndWithoutLineBreaks) {
  struct Case {
    std::string Bytes, Text;
  };
  const Case cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
                        {"foo", "Zm9v"},  {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
                        {"foobar", "Zm9vYmFy"}, {"\xFB\xFF", "+/8="}, {std::string(1, '\0'), "AA=="}};
  for (const auto& c : cases) EXPECT_EQ(EncodeBase64(c.Bytes), c.Text) << c.Text;
  const std::string longText = EncodeBase64(std::string(3000, 'x'));
  EXPECT_EQ(longText.size(), 4000u);
  EXPECT_EQ(longText.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace tavrin
