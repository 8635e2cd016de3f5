#include "formats/tattertools/FileToBase64.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/FileStream.h"
#include "tests/helpers/TestHome.h"
#include "tests/helpers/ExpectedBackup.h"

namespace tavrin {
namespace {

using test::DecodeBase64;

TEST(FileToBase64, EncodesWithPaddingAndNoLineBreaks) {
  test::TestHome home;
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {std::string(100, '\xFF'), ""}};
  for (const auto& [bytes, text] : cases) {
    SaveBytesToFile(home.Str() + "f", bytes);
    const std::string encoded = FileToBase64(home.Str() + "f");
    if (!text.empty() || bytes.empty()) {
      EXPECT_EQ(encoded, text);
    }
    EXPECT_EQ(encoded.find('\n'), std::string::npos);
    EXPECT_EQ(encoded.size() % 4, 0u);
    EXPECT_EQ(DecodeBase64(encoded), bytes);
  }
}

}  // namespace
}  // namespace tavrin
