// A file name in a printed command stays one word whatever it holds.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/ShellQuote.h"

namespace tavrin {
namespace {

TEST(ShellQuote, EveryNameComesBackFromTheShellAsItWas) {
#ifdef _WIN32
  GTEST_SKIP() << "the commands are for the WordPress host's POSIX shell";
#else
  const std::string names[] = {"네이버블로그(현재)_a.001.wordpress.xml", "a b", "it's", "$(touch x)", "`id`", "a;b|c&d",
                               "'", "", "\\n\"*?"};
  for (const auto& name : names) {
    // The real shell reads the word back: printf prints exactly what it got.
    const std::string command = "printf %s " + ShellQuote(name);
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string got;
    char buffer[256];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) got.append(buffer, n);
    EXPECT_EQ(::pclose(pipe), 0) << name;
    EXPECT_EQ(got, name) << command;
  }
#endif
}

}  // namespace
}  // namespace tavrin
