/*
 * Encodes files of chosen bytes to Base64 and checks the text two ways. One test streams the
 * encoding into a second file, reads that back and compares it with the string FileToBase64
 * returns. The other compares short inputs with known text and decodes every result back to its
 * bytes. Both keep their files in a temporary home.
 */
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

// Written piece by piece, a file of any length gives the text of its whole:
// no padding inside where two pieces meet.
TEST(FileToBase64, WrittenInPiecesTheTextIsThatOfTheWholeFile) {
  test::TestHome home;
  for (const size_t size : {size_t{0}, size_t{1}, (size_t{3} << 20) - 1, size_t{3} << 20, (size_t{3} << 20) + 2, (size_t{7} << 20) + 1}) {
    SCOPED_TRACE(size);
    std::string bytes(size, '\0');
    // The i / 251 term shifts the pattern as it goes, so it does not simply repeat every 256 bytes
    // and a repeated or misplaced piece would show.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    SaveBytesToFile(home.Str() + "v", bytes);
    {
      TFileStream out;
      out.Create(home.Str() + "v.b64");
      WriteFileAsBase64(home.Str() + "v", out);
      out.Close();
    }
    const std::string text = LoadFileBytes(home.Str() + "v.b64");
    EXPECT_EQ(text, FileToBase64(home.Str() + "v"));
    EXPECT_EQ(text.size(), (size + 2) / 3 * 4);
    // The first '=' must stand in the last group: size 1 gives 4 characters and the first '=' at 4
    // - (3 - 1) = 2.
    EXPECT_EQ(text.find('='), size % 3 == 0 ? std::string::npos : text.size() - (3 - size % 3));
  }
}

TEST(FileToBase64, EncodesWithPaddingAndNoLineBreaks) {
  test::TestHome home;
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {std::string(100, '\xFF'), ""}};
  for (const auto& [bytes, text] : cases) {
    SaveBytesToFile(home.Str() + "f", bytes);
    const std::string encoded = FileToBase64(home.Str() + "f");
    // The run of 100 0xFF bytes has no expected text written out. It is checked by decoding alone,
    // while the empty file must still give empty text.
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
