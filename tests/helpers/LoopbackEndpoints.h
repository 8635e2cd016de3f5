// Tests talk to 127.0.0.1 only. Every endpoint setting a test does not set
// itself points at a closed loopback port, so a test that forgets one fails
// on a refused connection instead of reaching the real site.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "testsites/EnvironmentVariable.h"

namespace tavrin::test {

inline constexpr const char* ClosedLoopbackBase = "http://127.0.0.1:9";

inline constexpr const char* EndpointVariables[] = {
    "TAVRIN_NAVER_BLOG_BASE",     "TAVRIN_NAVERNOW_BLOG_BASE", "TAVRIN_NAVERNOW_MOBILE_BASE",
    "TAVRIN_DAUM_BLOG_BASE",      "TAVRIN_UPDATE_SERVER_BASE", "TAVRIN_HOME_PAGE_URL",
    "TAVRIN_NAVERNOW_VIDEO_PLAY_BASE",
};

// For this process: sets each endpoint variable that is not set yet.
inline void PointUnsetEndpointsAtLoopback() {
  for (const char* name : EndpointVariables) ::setenv(name, ClosedLoopbackBase, 0);
}

// For a child's environment ("NAME=value" entries): the ones it lacks.
inline std::vector<std::string> LoopbackEndpointsMissingFrom(const std::vector<std::string>& Env) {
  std::vector<std::string> added;
  for (const char* name : EndpointVariables) {
    const std::string prefix = std::string(name) + "=";
    bool present = false;
    for (const auto& entry : Env) present = present || entry.starts_with(prefix);
    if (!present) added.push_back(prefix + ClosedLoopbackBase);
  }
  return added;
}

}  // namespace tavrin::test
