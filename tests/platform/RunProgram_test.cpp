#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/RunProgram.h"
#include "tests/helpers/RecordedStart.h"
#include "tests/helpers/TestHome.h"

namespace tavrin {
namespace {

struct SplitCase {
  const char* Line;
  std::vector<std::string> Arguments;
};

TEST(SplitCommandLine, SplitsAsWindowsDoes) {
  const SplitCase cases[] = {
      {"/opt/tavrin/update", {"/opt/tavrin/update"}},
      {"\"/opt/my programs/tavrin\" updatecomplete", {"/opt/my programs/tavrin", "updatecomplete"}},
      {"/a/tavrin   updatecomplete \t x", {"/a/tavrin", "updatecomplete", "x"}},
      // Backslashes in the program name are plain characters.
      {"\"C:\\dir\\\" x", {"C:\\dir\\", "x"}},
      {"p \"two words\" \"\"", {"p", "two words", ""}},
      {"p a\\\\b a\\\\\\\"b", {"p", "a\\\\b", "a\\\"b"}},
      {"p \"a\\\\\" b", {"p", "a\\", "b"}},
      {"p \"say \"\"hi\"\"\"", {"p", "say \"hi\""}},
      {"p ab\"c d\"e", {"p", "abc de"}},
      {"p trailing   ", {"p", "trailing"}},
      {"", {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.Line), c.Arguments) << c.Line;
}

// The line a Windows program is started with must split back into the very
// arguments given: blanks, quotes, backslashes before quotes and at the end,
// empty arguments, Korean.
TEST(QuoteCommandLine, SplitsBackIntoTheArgumentsGiven) {
  const struct {
    std::vector<std::string> Arguments;
    const char* Line;
  } cases[] = {
      {{"C:/Program Files/Tavrin/tavrin.exe", "updatecomplete"}, "\"C:/Program Files/Tavrin/tavrin.exe\" updatecomplete"},
      {{"p", "two words", ""}, "\"p\" \"two words\" \"\""},
      {{"p", "say \"hi\""}, "\"p\" \"say \\\"hi\\\"\""},
      {{"p", "C:\\dir\\"}, "\"p\" C:\\dir\\"},
      {{"p", "C:\\my dir\\"}, "\"p\" \"C:\\my dir\\\\\""},
      {{"p", "a\\\"b"}, "\"p\" \"a\\\\\\\"b\""},
      {{"p", "tab\there"}, "\"p\" \"tab\there\""},
      {{"D:/백업 도구/update.exe", "블로그 이름", "--title=\"첫 글\""},
       "\"D:/백업 도구/update.exe\" \"블로그 이름\" \"--title=\\\"첫 글\\\"\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QuoteCommandLine(c.Arguments), c.Line);
    EXPECT_EQ(SplitCommandLine(QuoteCommandLine(c.Arguments)), c.Arguments) << c.Line;
  }
}

TEST(RunProgram, StartsAQuotedPathWithBlanksAndReturnsAtOnce) {
  test::TestHome home;
  const auto folder = home.Path() / "my programs";
  std::filesystem::create_directories(folder);
  const auto program = folder / "tavrin";
  test::PlaceRecorder(program);

  // An open file of the caller that the program must not receive.
  const int held = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(held, 0);
  RunProgram("\"" + program.string() + "\" updatecomplete \"a b\"", true);
  ::close(held);

  const auto start = test::WaitForStart(program);
  ASSERT_TRUE(start);
  EXPECT_EQ(start->Arguments, (std::vector<std::string>{"updatecomplete", "a b"}));
  EXPECT_TRUE(start->OpenFiles.empty()) << start->OpenFiles.front();
}

TEST(RunProgram, AProgramThatDoesNotExistIsNotReported) {
  test::TestHome home;
  EXPECT_NO_THROW(RunProgram("\"" + (home.Path() / "missing").string() + "\" x", false));
  EXPECT_NO_THROW(RunProgram("", true));
  // An unquoted path with a blank names the part before the blank only.
  const auto folder = home.Path() / "two words";
  std::filesystem::create_directories(folder);
  test::PlaceRecorder(folder / "prog");
  RunProgram((folder / "prog").string(), true);
  EXPECT_FALSE(test::WaitForStart(folder / "prog", std::chrono::milliseconds(500)));
}

}  // namespace
}  // namespace tavrin
