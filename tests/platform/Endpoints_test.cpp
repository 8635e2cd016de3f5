/*
 * Checks where the program looks for the blog sites and their images, and where it keeps its data.
 * Addresses and image masks have built-in defaults that environment variables replace, so the
 * tests set or clear those variables before calling. The choice of the data folder is also tested
 * as a plain function of given facts, which lets the Windows cases run on any system.
 */
#include "platform/Endpoints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "testsites/EnvironmentVariable.h"

namespace tavrin {
namespace {

// Sets a variable for the life of the object, or removes it when Value is null. The destructor
// unsets it in both cases and does not bring back an earlier value.
class EnvVar {
public:
  EnvVar(const char* Name, const char* Value) : name_(Name) {
    if (Value) ::setenv(Name, Value, 1);
    else ::unsetenv(Name);
  }
  ~EnvVar() { ::unsetenv(name_); }

private:
  // Only the pointer is kept, so the name must outlive the object; string literals do.
  const char* name_;
};

TEST(Endpoints, DefaultsAreTheRealSites) {
  // Null clears whatever the calling shell may have set, which would otherwise hide the defaults.
  EnvVar naver("TAVRIN_NAVER_BLOG_BASE", nullptr), masks("TAVRIN_NAVER_IMAGE_MASKS", nullptr),
      daum("TAVRIN_DAUM_BLOG_BASE", nullptr);
  EXPECT_EQ(NaverBlogBase(), "http://blog.naver.com");
  EXPECT_EQ(DaumBlogBase(), "http://blog.daum.net");
  const auto naverMasks = NaverImageMasks();
  ASSERT_EQ(naverMasks.size(), 2u);
  for (const auto& mask : naverMasks) {
    // Searching backwards from position 0 can match only at the start, so this is a "starts with"
    // test.
    EXPECT_EQ(mask.rfind("http://", 0), 0u) << mask;
    EXPECT_EQ(mask.substr(mask.size() - 2), "/*") << mask;
  }
  EXPECT_EQ(DaumImageMasks(),
            (std::vector<std::string>{"*blog.daum.net/image*", "*blog.daum.net/upload_control/download.blog*"}));
}

TEST(Endpoints, EnvironmentPointsThemAtStandIns) {
  EnvVar naver("TAVRIN_NAVER_BLOG_BASE", "http://127.0.0.1:8001"),
      masks("TAVRIN_NAVER_IMAGE_MASKS", "http://127.0.0.1:8002/a*;;http://127.0.0.1:8003/*"),
      daum("TAVRIN_DAUM_BLOG_BASE", "http://127.0.0.1:8004"), home("TAVRIN_HOME", "/srv/tavrin");
  EXPECT_EQ(NaverBlogBase(), "http://127.0.0.1:8001");
  // The list is split at semicolons and empty parts are dropped, so the double semicolon yields
  // two masks, not three.
  EXPECT_EQ(NaverImageMasks(), (std::vector<std::string>{"http://127.0.0.1:8002/a*", "http://127.0.0.1:8003/*"}));
  // There is no separate variable for these: they follow the Daum base address, with the scheme
  // removed and the port kept.
  EXPECT_EQ(DaumImageMasks(), (std::vector<std::string>{"*127.0.0.1:8004/image*",
                                                        "*127.0.0.1:8004/upload_control/download.blog*"}));
  // TAVRIN_HOME was given without a final slash; the path gets one.
  EXPECT_EQ(AppPath(), "/srv/tavrin/");
}

TEST(Endpoints, TodaysNaverIsTheRealSiteUnlessPointedElsewhere) {
  {
    // This block ends before the second set of variables is made, so the unsetting in its
    // destructors cannot undo the new values.
    EnvVar blog("TAVRIN_NAVERNOW_BLOG_BASE", nullptr), mobile("TAVRIN_NAVERNOW_MOBILE_BASE", nullptr),
        masks("TAVRIN_NAVERNOW_IMAGE_MASKS", nullptr);
    EXPECT_EQ(NaverNowBlogBase(), "https://blog.naver.com");
    EXPECT_EQ(NaverNowMobileBase(), "https://m.blog.naver.com");
    const auto defaults = NaverNowImageMasks();
    for (const char* host : {"postfiles", "blogfiles", "mblogthumb-phinf", "storep-phinf", "dthumb-phinf"})
      for (const char* scheme : {"https://", "http://"})
        EXPECT_NE(std::find(defaults.begin(), defaults.end(), std::string(scheme) + host + ".pstatic.net/*"),
                  defaults.end())
            << scheme << host;
    // Five hosts with two schemes each make ten, so together with the loop this rules out any
    // further mask.
    EXPECT_EQ(defaults.size(), 10u);
  }
  EnvVar blog("TAVRIN_NAVERNOW_BLOG_BASE", "http://127.0.0.1:9001"),
      mobile("TAVRIN_NAVERNOW_MOBILE_BASE", "http://127.0.0.1:9002"),
      masks("TAVRIN_NAVERNOW_IMAGE_MASKS", ";http://127.0.0.1:9003/postfiles/*;");
  // The same process saw the default a moment ago, so the variables must be read at each call and
  // not remembered from the first.
  EXPECT_EQ(NaverNowBlogBase(), "http://127.0.0.1:9001");
  EXPECT_EQ(NaverNowMobileBase(), "http://127.0.0.1:9002");
  EXPECT_EQ(NaverNowImageMasks(), std::vector<std::string>{"http://127.0.0.1:9003/postfiles/*"});
}

TEST(Endpoints, WithoutHomeAppPathIsTheUsersDataFolder) {
  EnvVar home("TAVRIN_HOME", nullptr), data("XDG_DATA_HOME", "/srv/data");
  // The test program's folder is a build tree: the user may write there, yet it is no home.
  EXPECT_EQ(AppPath(), "/srv/data/tavrin/");
}

// The home variable comes first, then the program's own folder if the copy is portable, then the
// user's data folder. That last one is XDG_DATA_HOME if absolute, otherwise .local/share under the
// home folder, or on Windows the local application data. A relative "data" is skipped, and a base
// with or without a final slash gives the same form of path.
TEST(Endpoints, AppPathRule) {
  const struct {
    const char* Name;
    TAppPathFacts Facts;
    const char* Expected;
  } cases[] = {
      {"home variable wins", {"/srv/t", "/opt/tavrin/", true, "/x", "/home/u", ""}, "/srv/t/"},
      {"portable copy", {"", "/home/u/tavrin/", true, "/x", "/home/u", ""}, "/home/u/tavrin/"},
      {"build tree or unpacked folder, XDG set", {"", "/home/u/src/build/cli/", false, "/home/u/data", "/home/u", ""},
       "/home/u/data/tavrin/"},
      {"system folder, XDG with slash", {"", "/usr/bin/", false, "/d/", "/home/u", ""}, "/d/tavrin/"},
      {"system folder, no XDG", {"", "/usr/bin/", false, "", "/home/u", ""}, "/home/u/.local/share/tavrin/"},
      {"relative XDG is ignored", {"", "/usr/bin/", false, "data", "/home/u/", ""}, "/home/u/.local/share/tavrin/"},
      {"installed in a prefix the user owns", {"", "/home/u/.local/bin/", false, "", "/home/u", ""},
       "/home/u/.local/share/tavrin/"},
      // Windows: the user's local application data, unless the copy is portable.
      {"Windows, unpacked zip", {"", "C:/Users/홍길동/Downloads/tavrin/", false, "", "", "C:/Users/홍길동/AppData/Local"},
       "C:/Users/홍길동/AppData/Local/Tavrin/"},
      {"Windows, portable copy on a stick", {"", "E:/tavrin 1.0/", true, "", "", "C:/Users/u/AppData/Local"},
       "E:/tavrin 1.0/"},
      {"Windows, home variable wins", {"D:/data", "E:/tavrin/", true, "", "", "C:/Users/u/AppData/Local"},
       "D:/data/"},
      {"Windows, local application data ending in a slash", {"", "C:/t/", false, "", "", "C:/L/"}, "C:/L/Tavrin/"},
  };
  for (const auto& c : cases) EXPECT_EQ(ChooseAppPath(c.Facts), c.Expected) << c.Name;
}

TEST(Endpoints, ProgramFileIsTheRunningProgram) {
  // On Linux /proc/self/exe links to the running program, and canonical resolves it to the real
  // path without going through the code under test.
  EXPECT_EQ(ProgramFile(), std::filesystem::canonical("/proc/self/exe").string());
  EXPECT_EQ(ProgramFolder(), std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/");
}

}  // namespace
}  // namespace tavrin
