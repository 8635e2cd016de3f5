/*
 * Drives the test HTTP server over raw loopback connections, so that the exact bytes in both
 * directions can be compared. Each test gives the server a handler that turns an HttpRequest into
 * an HttpResponse, and most then call Exchange, which sends the bytes and collects the answer
 * until the server closes. Handlers run on threads other than the test's, hence the mutex or
 * atomics around shared state. The later tests cover concurrency, shutdown with open connections
 * and the rules for keeping a connection open.
 */
#include "testsites/HttpServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/helpers/LargeBodyServer.h"
#include "tests/helpers/RawHttp.h"

namespace tavrin::testsites {
namespace {

// Sends the bytes, reads until the server closes.
std::string Exchange(uint16_t Port, std::string_view Request) {
  test::RawConnection connection(Port);
  EXPECT_TRUE(connection.IsOpen());
  EXPECT_TRUE(connection.Send(Request));
  // The fallback text tells a connection that did not end properly from one closed without an
  // answer, which gives an empty string.
  return connection.ReadToClose().value_or("(no close)");
}

TEST(HttpServer, ParsesRequestAndBuildsAnswer) {
  // Guards seen, which the handler writes on a server thread and the test reads afterwards.
  std::mutex mutex;
  HttpRequest seen;
  HttpServer server([&](const HttpRequest& req) {
    std::lock_guard lock(mutex);
    seen = req;
    HttpResponse resp;
    resp.Status = 404;
    resp.Reason = "Not Found";
    resp.Headers = {{"Set-Cookie", "a=1"}, {"X-Two", "2"}};
    resp.Body = "missing";
    return resp;
  });
  EXPECT_EQ(server.BaseUrl(), "http://127.0.0.1:" + std::to_string(server.Port()));

  // The length header is in lower case and must still be found, or "hello" would not be read as
  // the body. The head ends with its blank line, and RawHead is expected to include that.
  const std::string head = "POST /a/b.php?x=1&y=%20 HTTP/1.0\r\nHost: h:1\r\ncontent-length: 5\r\nX-Empty:\r\n\r\n";
  const std::string answer = Exchange(server.Port(), head + "hello");
  // The handler sets neither of the last two headers. The server adds the length, 7 for "missing",
  // and the close, because the request is HTTP/1.0.
  EXPECT_EQ(answer,
            "HTTP/1.1 404 Not Found\r\nSet-Cookie: a=1\r\nX-Two: 2\r\nContent-Length: 7\r\n"
            "Connection: close\r\n\r\nmissing");
  std::lock_guard lock(mutex);
  EXPECT_EQ(seen.Method, "POST");
  EXPECT_EQ(seen.Target, "/a/b.php?x=1&y=%20");
  EXPECT_EQ(seen.Version, "HTTP/1.0");
  EXPECT_EQ(seen.RawHead, head);
  EXPECT_EQ(seen.Body, "hello");
  const std::vector<std::pair<std::string, std::string>> headers = {
      {"Host", "h:1"}, {"content-length", "5"}, {"X-Empty", ""}};
  EXPECT_EQ(seen.Headers, headers);
}

TEST(HttpServer, RawAnswerIsSentVerbatim) {
  const std::string raw = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n";
  HttpServer server([&](const HttpRequest&) {
    HttpResponse resp;
    // A response with Raw set goes out as it stands, without a status line or headers from the
    // server. That lets a test send framing such as these chunks.
    resp.Raw = raw;
    return resp;
  });
  EXPECT_EQ(Exchange(server.Port(), "GET / HTTP/1.0\r\n\r\n"), raw);
}

TEST(HttpServer, BadBodyLengthDropsTheConnectionOnly) {
  HttpServer server([](const HttpRequest& Request) {
    HttpResponse resp;
    resp.Body = Request.Target;
    return resp;
  });
  // A negative number, one too large for 64 bits and digits followed by letters must each end the
  // connection with nothing sent.
  for (const char* length : {"-1", "99999999999999999999999", "12abc"}) {
    SCOPED_TRACE(length);
    EXPECT_EQ(Exchange(server.Port(), std::string("POST /x HTTP/1.0\r\nContent-Length: ") + length + "\r\n\r\n"), "");
  }
  // A new connection to the same server shows that the refused ones did not bring it down.
  const std::string answer = Exchange(server.Port(), "GET /still-here HTTP/1.0\r\n\r\n");
  EXPECT_NE(answer.find("\r\n\r\n/still-here"), std::string::npos) << answer;
}

TEST(HttpServer, SendsLargeBodyWhole) {
  const test::TLargeBodyServer large;
  const std::string answer = Exchange(large.Server.Port(), "GET /big HTTP/1.0\r\n\r\n");
  const size_t split = answer.find("\r\n\r\n");
  ASSERT_NE(split, std::string::npos);
  EXPECT_NE(answer.find("Content-Length: " + std::to_string(large.Body.size())), std::string::npos);
  // Compared inside EXPECT_TRUE so that a failure does not print the whole body; the 4 skips the
  // blank line that ends the head.
  EXPECT_TRUE(answer.compare(split + 4, std::string::npos, large.Body) == 0);
}

TEST(HttpServer, ServesConnectionsConcurrently) {
  // Each handler waits until all have entered, which only succeeds when they run at once.
  constexpr size_t kClients = 4;
  std::atomic<size_t> inside{0};
  HttpServer server([&](const HttpRequest& req) {
    ++inside;
    // The deadline keeps a server that handles one connection at a time from hanging the test: its
    // first handler would give up after 20 seconds and answer "alone".
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (inside.load() < kClients && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    HttpResponse resp;
    // The counter only rises, so once the fourth handler has entered, the others see 4 as well and
    // answer "together", however late they wake.
    resp.Body = req.Target + (inside.load() >= kClients ? " together" : " alone");
    return resp;
  });
  std::vector<std::string> answers(kClients);
  std::vector<std::thread> clients;
  for (size_t i = 0; i < kClients; ++i)
    clients.emplace_back([&, i] {
      // Each thread writes its own element of a vector that is not resized meanwhile, so no lock
      // is needed; i is captured by value because the loop goes on changing it.
      answers[i] = Exchange(server.Port(), "GET /" + std::to_string(i) + " HTTP/1.0\r\n\r\n");
    });
  for (auto& t : clients) t.join();
  for (size_t i = 0; i < kClients; ++i) {
    const std::string expected = "/" + std::to_string(i) + " together";
    EXPECT_TRUE(answers[i].ends_with(expected)) << answers[i];
  }
}

TEST(HttpServer, StopsWhileClientsAreIdleOrHalfDone) {
  std::atomic<int> calls{0};
  // Held by pointer so that the server can be destroyed in mid-test while both client connections
  // remain open.
  auto server = std::make_unique<HttpServer>([&](const HttpRequest&) {
    ++calls;
    return HttpResponse{};
  });
  test::RawConnection idle(server->Port());
  test::RawConnection partial(server->Port());
  ASSERT_TRUE(idle.IsOpen() && partial.IsOpen());
  // The blank line that ends a head is left out, so the request stays incomplete and the handler
  // must not be called.
  ASSERT_TRUE(partial.Send("GET / HTTP/1.0\r\nHost: x\r\n"));
  // Gives the server time to accept both connections and start reading before it is stopped.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  server.reset();  // must not hang on the two open connections
  EXPECT_EQ(calls.load(), 0);
  EXPECT_EQ(partial.ReadToClose().value_or("(no close)"), "");
}

// As real sites: an HTTP/1.1 client may send its next request on the same
// connection, unless it or the answer's kind says the connection ends.
TEST(HttpServer, KeepsAnHttp11ConnectionOpenForTheNextRequest) {
  HttpServer server([](const HttpRequest& Req) {
    HttpResponse resp;
    if (Req.Target == "/raw") resp.Raw = "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nraw";
    if (Req.Target == "/stream")
      resp.BodyStream = [](std::string& Piece) {
        // Returning false says that this piece is the last one; the piece itself is still sent.
        Piece = "str";
        return false;
      };
    // Body is filled in for /raw and /stream too, but the expected answers show that Raw and
    // BodyStream take its place.
    resp.Body = Req.Target.substr(1);
    return resp;
  });
  const std::string open = "HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\n";
  const std::string closing = "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nConnection: close\r\n\r\n";
  // A streamed answer carries no Content-Length, so the close is what marks its end for the
  // client.
  const std::string streamed = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nstr";
  const std::string raw = "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nraw";
  struct Case {
    const char* Label;
    std::string Requests;  // sent at once
    std::string Answers;   // all that comes back until the server closes
    int Connections;
    int Served;
  } const cases[] = {
      {"two then close", "GET /a HTTP/1.1\r\nHost: h\r\n\r\nGET /b HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n",
       open + "a" + closing + "b", 1, 2},
      {"1.0 closes", "GET /a HTTP/1.0\r\n\r\nGET /b HTTP/1.1\r\n\r\n", closing + "a", 1, 1},
      {"a streamed body closes", "GET /x HTTP/1.1\r\n\r\nGET /stream HTTP/1.1\r\n\r\nGET /b HTTP/1.1\r\n\r\n",
       open + "x" + streamed, 1, 2},
      {"raw bytes close", "GET /raw HTTP/1.1\r\n\r\nGET /b HTTP/1.1\r\n\r\n", raw, 1, 1},
  };
  // The server's counters run on over all cases, so the expected numbers are summed: 4 connections
  // and 6 requests at the end. Requests sent behind one that closes the connection are not counted
  // as served.
  int connections = 0;
  int requests = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    EXPECT_EQ(Exchange(server.Port(), c.Requests), c.Answers);
    connections += c.Connections;
    requests += c.Served;
    EXPECT_EQ(server.AcceptedConnections(), connections);
    EXPECT_EQ(server.RequestsServed(), requests);
  }
}

}  // namespace
}  // namespace tavrin::testsites
