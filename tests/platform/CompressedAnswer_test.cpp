// Compressed answers: asked for only by a client set to, decoded, and bounded
// by their decoded size however small they come on the wire.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/http/HttpClient.h"
#include "testsites/GzipAnswer.h"
#include "testsites/HttpServer.h"

namespace tavrin {
namespace {

using testsites::HttpRequest;
using testsites::HttpResponse;

// Answers every request with Body in the given coding, and keeps the request heads.
class CodingServer {
public:
  CodingServer(std::string Body, std::string Coding)
      : body_(std::move(Body)), coding_(std::move(Coding)), server_([this](const HttpRequest& Request) {
          // The handler fills heads_ while the test reads it through LastHead, so both take the
          // lock.
          std::lock_guard lock(mutex_);
          heads_.push_back(Request.RawHead);
          HttpResponse response;
          response.Body = body_;
          if (!coding_.empty()) response.Headers.emplace_back("Content-Encoding", coding_);
          return response;
        }) {}
  std::string Url() const { return server_.BaseUrl() + "/page"; }
  std::string LastHead() const {
    std::lock_guard lock(mutex_);
    // Returns a copy, which stays valid after the lock is released, and an empty string when no
    // request has come yet.
    return heads_.empty() ? std::string() : heads_.back();
  }

private:
  mutable std::mutex mutex_;
  std::vector<std::string> heads_;
  const std::string body_, coding_;
  // Declared last so that it is built after the members its handler uses and destroyed before
  // them.
  testsites::HttpServer server_;
};

// Gives the header's value up to the line end, or an empty string if the header was not sent. The
// 17 is the length of "Accept-Encoding: ", space included.
std::string AcceptEncodingOf(const std::string& Head) {
  const size_t at = Head.find("Accept-Encoding: ");
  if (at == std::string::npos) return {};
  const size_t start = at + 17;
  return Head.substr(start, Head.find("\r\n", start) - start);
}

// The last case answers without a Content-Encoding, so its body must come through untouched
// although the client offered to decode.
TEST(HttpClientCompressed, AsksForWhatCurlDecodesAndDecodesIt) {
  const std::string page = "<html><body>" + std::string(5000, 'a') + "한글 본문</body></html>";
  struct Case {
    const char* Name;
    std::string Wire, Coding;
  } cases[] = {
      {"gzip", testsites::Gzip(page), "gzip"},
      {"deflate", testsites::Gzip(page, true), "deflate"},
      {"uncompressed all the same", page, ""},
  };
  // Brotli and zstd depend on how libcurl was built, so they must be offered exactly when its
  // feature bits list them; gzip and deflate are required in any case.
  const curl_version_info_data* curl = curl_version_info(CURLVERSION_NOW);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    CodingServer server(c.Wire, c.Coding);
    THttpClient http;
    http.Compressed = true;
    http.MaxBodySize = static_cast<int64_t>(page.size());  // the decoded page fits exactly
    ASSERT_TRUE(http.Send("GET", server.Url()));
    EXPECT_EQ(http.Failure, THttpFailure::None);
    EXPECT_EQ(http.Body, page);
    const std::string accepted = AcceptEncodingOf(server.LastHead());
    EXPECT_NE(accepted.find("gzip"), std::string::npos) << accepted;
    EXPECT_NE(accepted.find("deflate"), std::string::npos) << accepted;
    EXPECT_EQ(accepted.find("br") != std::string::npos, (curl->features & CURL_VERSION_BROTLI) != 0) << accepted;
    EXPECT_EQ(accepted.find("zstd") != std::string::npos, (curl->features & CURL_VERSION_ZSTD) != 0) << accepted;
  }
}

// The answer is labelled gzip, yet without Compressed the body stays the packed bytes as they were
// sent.
TEST(HttpClientCompressed, AClientNotAskingSendsNoAcceptEncodingAndKeepsTheBytes) {
  const std::string wire = testsites::Gzip("<html>page</html>");
  CodingServer server(wire, "gzip");
  THttpClient http;
  ASSERT_TRUE(http.Send("GET", server.Url()));
  EXPECT_EQ(server.LastHead().find("Accept-Encoding"), std::string::npos) << server.LastHead();
  EXPECT_EQ(http.Body, wire);
}

TEST(HttpClientCompressed, TheLimitIsOnTheDecodedBytes) {
  // 1,048,576 bytes. The limit is inclusive: a body of exactly this size passes and one byte more
  // fails.
  constexpr int64_t limit = 1 << 20;
  struct Case {
    const char* Name;
    size_t Decoded;
    THttpFailure Failure;
  } cases[] = {
      {"a bomb of 64 MiB", size_t{64} << 20, THttpFailure::TooLarge},
      {"one byte past the limit", limit + 1, THttpFailure::TooLarge},
      {"at the limit", limit, THttpFailure::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Deflate shrinks data at most about 1032 to 1, so 64 MiB needs at least some 65,000 bytes,
    // still under the 131,072 allowed here.
    const std::string bomb = testsites::GzipBomb(c.Decoded);
    // On the wire it is far below the limit: only its decoded size can stop it.
    ASSERT_LT(static_cast<int64_t>(bomb.size()), limit / 8);
    CodingServer server(bomb, "gzip");
    THttpClient http;
    http.Compressed = true;
    http.MaxBodySize = limit;
    // The return value is left aside, since two cases fail on purpose and Failure tells which way
    // each one went.
    http.Send("GET", server.Url());
    EXPECT_EQ(http.Failure, c.Failure);
    // A body over the limit is dropped entirely, not cut to the limit.
    EXPECT_EQ(http.Body.size(), c.Failure == THttpFailure::None ? c.Decoded : 0u);
    // Twice the limit leaves room for a string that grows by doubling, while decoding all 64 MiB
    // before checking the size would exceed it.
    EXPECT_LE(http.Body.capacity(), static_cast<size_t>(limit) * 2);
  }
}

}  // namespace
}  // namespace tavrin
