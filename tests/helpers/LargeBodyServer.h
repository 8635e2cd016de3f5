// A stand-in server that answers every request with a 50 MB body, for the
// tests that a body far larger than any buffer arrives whole. The bytes run
// through a pattern that no lost, doubled or shifted piece leaves unchanged.
#pragma once

#include <string>

#include "testsites/HttpServer.h"

namespace tavrin::test {

struct TLargeBodyServer {
  static std::string MakeBody() {
    std::string body(50u << 20, '\0');
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 131 % 251);
    return body;
  }

  const std::string Body = MakeBody();
  testsites::HttpServer Server{[this](const testsites::HttpRequest&) {
    testsites::HttpResponse response;
    response.Body = Body;
    return response;
  }};
};

}  // namespace tavrin::test
