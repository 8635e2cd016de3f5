/*
 * Runs the download client against a local HTTP server and looks at both ends: what the server
 * received, and what the client returned, stored or reported. The tests cover request headers and
 * cookies, the kinds of failure with their status, and downloads into a file with progress. The
 * last argument of Get and GetToFile is the largest answer accepted, in bytes.
 */
#include "platform/http/DownloadClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "testsites/EnvironmentVariable.h"
#include "testsites/HttpServer.h"
#include "tests/helpers/TestHome.h"

namespace tavrin {
namespace {

using testsites::HttpRequest;
using testsites::HttpResponse;
using testsites::HttpServer;

// The number of Work calls depends on how the data arrives, so only the latest count is kept and
// then shown in the "end" event. That makes the list of events the same on every run.
struct RecordingProgress : TTransferProgress {
  std::vector<std::string> Events;
  void WorkBegin(int64_t Max) override { Events.push_back("begin " + std::to_string(Max)); }
  void Work(int64_t Count) override { last = Count; }
  void WorkEnd() override { Events.push_back("end " + std::to_string(last)); }
  int64_t last = 0;
};

// Returns the first header whose name matches exactly, case included. "(none)" tells a missing
// header from an empty one.
std::string Header(const HttpRequest& Request, std::string_view Name) {
  for (const auto& [name, value] : Request.Headers)
    if (name == Name) return value;
  return "(none)";
}

TEST(TDownloadClient, SendsTheUpdateClientsHeadersAndKeepsCookies) {
  std::mutex mutex;
  std::vector<HttpRequest> seen;
  HttpServer server([&](const HttpRequest& Request) {
    std::lock_guard lock(mutex);
    seen.push_back(Request);
    HttpResponse response;
    response.Body = "answer";
    // Only the first answer sets the cookie, so a cookie in the second request must have been kept
    // by the client.
    if (Request.Target == "/first") response.Headers.emplace_back("Set-Cookie", "session=abc; Path=/");
    return response;
  });
  // No proxy is used, whatever the environment says.
  ::setenv("http_proxy", "http://127.0.0.1:9", 1);
  // The variable now names another port, so a client that obeyed it would not reach the test
  // server.
  TDownloadClient client;
  std::string body;
  EXPECT_TRUE(client.Get(server.BaseUrl() + "/first", body, 1000).Ok);
  EXPECT_EQ(body, "answer");
  EXPECT_TRUE(client.Get(server.BaseUrl() + "/second", body, 1000).Ok);
  ::unsetenv("http_proxy");

  // Stops the test here if a request is missing, before seen is indexed.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(Header(seen[0], "User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
  EXPECT_EQ(Header(seen[0], "Accept"), "text/html, */*");
  EXPECT_EQ(Header(seen[0], "Cookie"), "(none)");
  EXPECT_EQ(Header(seen[1], "Cookie"), "session=abc");

  // A new client (a new dialog) starts without cookies.
  TDownloadClient fresh;
  // The server is the same, so the missing cookie shows that cookies belong to one client object.
  EXPECT_TRUE(fresh.Get(server.BaseUrl() + "/third", body, 1000).Ok);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(Header(seen[2], "Cookie"), "(none)");
}

TEST(TDownloadClient, FailuresSayWhy) {
  HttpServer server([](const HttpRequest& Request) {
    HttpResponse response;
    if (Request.Target == "/missing") {
      response.Status = 404;
      response.Reason = "Not Found";
    } else if (Request.Target == "/moved") {
      response.Status = 302;
      response.Reason = "Found";
      response.Headers.emplace_back("Location", "/file");
    } else if (Request.Target == "/slow") {
      std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    }
    response.Body = std::string(100, 'x');
    return response;
  });
  TDownloadClient client;
  // Well below the 2500 ms that the server sleeps for /slow, so the client gives up before the
  // answer comes.
  client.ReadTimeoutMs = 1000;
  std::string body;
  const struct {
    std::string Url;
    // The status the server sent, or 0 when no HTTP answer arrived: a time-out, a refused
    // connection or a scheme that is not HTTP.
    int Status;
  } cases[] = {
      {server.BaseUrl() + "/missing", 404},
      {server.BaseUrl() + "/moved", 302},  // redirects are not followed
      {server.BaseUrl() + "/slow", 0},     // the read time-out
      {"ftp://127.0.0.1/file", 0},
      {"file:///etc/passwd", 0},
      {"http://127.0.0.1:1/", 0},          // nobody listens
  };
  for (const auto& c : cases) {
    const auto result = client.Get(c.Url, body, 1000);
    EXPECT_FALSE(result.Ok) << c.Url;
    EXPECT_EQ(result.Status, c.Status) << c.Url;
    EXPECT_FALSE(result.ErrorText.empty()) << c.Url;
  }
  // Longer than the caller takes.
  EXPECT_FALSE(client.Get(server.BaseUrl() + "/file", body, 99).Ok);
  // The body has 100 bytes, so the limit is inclusive: 99 refuses it and 100 takes it. The client
  // also still works after all the failures above.
  EXPECT_TRUE(client.Get(server.BaseUrl() + "/file", body, 100).Ok);
}

TEST(TDownloadClient, WritesFilesAndReportsProgress) {
  test::TestHome home;
  const std::string content(300000, 'p');
  HttpServer server([&](const HttpRequest&) {
    HttpResponse response;
    response.Body = content;
    return response;
  });
  // Declared before the client, which holds a pointer to it, so that it is destroyed later.
  RecordingProgress progress;
  TDownloadClient client;
  client.Progress = &progress;
  const std::string path = (home.Path() / "tavrin.update").string();
  {
    // The old file has over 400,000 bytes and the new content 300,000, so a download that
    // overwrote without truncating would leave a tail and a wrong size. The inner block closes the
    // stream before the client opens the path.
    std::ofstream old(path);
    old << "an older, longer content that must go" << std::string(400000, 'o');
  }
  ASSERT_TRUE(client.GetToFile(server.BaseUrl() + "/tavrin", path, 1 << 20).Ok);
  EXPECT_EQ(std::filesystem::file_size(path), content.size());
  // The total is known at the start, and begin and end are each reported once.
  EXPECT_EQ(progress.Events, (std::vector<std::string>{"begin 300000", "end 300000"}));

  // The parent folders do not exist and are not created, so the failure comes from the local file,
  // not the server, and must still carry a text.
  const auto cannot = client.GetToFile(server.BaseUrl() + "/tavrin", (home.Path() / "no/such/folder").string(), 1 << 20);
  EXPECT_FALSE(cannot.Ok);
  EXPECT_FALSE(cannot.ErrorText.empty());
}

}  // namespace
}  // namespace tavrin
