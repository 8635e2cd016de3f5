// What every request of one HTTP client must look like at the stand-in sites.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "testsites/RequestLog.h"

namespace tavrin::test {

// Every client's first request has no cookie; every later one sends back the
// cookie its host set, and the three header lines come in this order only.
inline void ExpectClientHeaders(const std::vector<testsites::RecordedRequest>& Requests, std::string_view Cookie,
                                std::string_view Host) {
  for (size_t i = 0; i < Requests.size(); ++i) {
    SCOPED_TRACE(Requests[i].RequestLine);
    EXPECT_EQ(Requests[i].RequestLine, "GET " + Requests[i].Target + " HTTP/1.0");
    EXPECT_EQ(Requests[i].Header("Host"), std::string(Host));
    EXPECT_EQ(Requests[i].Header("User-Agent"), "Mozilla/4.0 (compatible; Synapse)");
    if (i == 0) {
      EXPECT_EQ(Requests[i].HeaderNames(), (std::vector<std::string>{"Host", "User-Agent"}));
    } else {
      EXPECT_EQ(Requests[i].HeaderNames(), (std::vector<std::string>{"Host", "Cookie", "User-Agent"}));
      EXPECT_EQ(Requests[i].Header("Cookie"), std::string(Cookie));
    }
  }
}

// "127.0.0.1:port" of a stand-in's base URL, as its Host line reads.
inline std::string HostOf(const std::string& BaseUrl) { return BaseUrl.substr(std::string("http://").size()); }

}  // namespace tavrin::test
