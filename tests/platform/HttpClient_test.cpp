/*
 * Sends requests from the client to servers run by the test itself, then compares the request
 * heads byte for byte and the fields the client is left with. RecordingServer gives a fixed raw
 * answer, while RawListener is driven from a thread where a test must pace the bytes or hold the
 * connection open. Send returns true once an answer's head has been read; Failure tells separately
 * whether the body then broke off, timed out, grew too large or was aborted. The pool tests count
 * connections, first over plain HTTP and then over TLS with HTTP/2. Values written by a peer
 * thread are read only after that thread is joined.
 */
#include "platform/http/HttpClient.h"
#include "platform/http/HttpTransfer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/helpers/Http2TlsServer.h"
#include "tests/helpers/LargeBodyServer.h"
#include "tests/helpers/Ports.h"
#include "testsites/HttpServer.h"

namespace tavrin {
namespace {

using testsites::HttpRequest;
using testsites::HttpResponse;
using testsites::HttpServer;

constexpr std::string_view kAgentLine = "User-Agent: Mozilla/4.0 (compatible; Synapse)\r\n";

// Remembers every request head it saw and answers with a fixed raw byte string.
class RecordingServer {
public:
  // The default answer gives no length, so the body ends where the server closes the connection.
  explicit RecordingServer(std::string Raw = "HTTP/1.0 200 OK\r\n\r\n")
      : raw_(std::move(Raw)), server_([this](const HttpRequest& Req) {
          // The server runs this while the test's own thread is inside Send, so the list is shared
          // between threads and every access takes the mutex.
          std::lock_guard lock(mutex_);
          heads_.push_back(Req.RawHead);
          HttpResponse resp;
          resp.Raw = raw_;
          return resp;
        }) {}
  std::string Url(std::string_view Path) const { return server_.BaseUrl() + std::string(Path); }
  uint16_t Port() const { return server_.Port(); }
  std::vector<std::string> Heads() const {
    // The list is copied under the lock, so the caller can look through its copy while further
    // requests are recorded.
    std::lock_guard lock(mutex_);
    return heads_;
  }

private:
  mutable std::mutex mutex_;
  std::vector<std::string> heads_;
  std::string raw_;
  // Declared last so that it is built after the mutex, list and raw answer its handler uses, and
  // is destroyed before them.
  HttpServer server_;
};

// One hand-driven listening socket, for what the test server does not do:
// a fixed port, and connections that stay open after the answer.
class RawListener {
public:
  // Port 0 lets the system choose a free port, which getsockname reads back below. A failed bind
  // throws nothing and only leaves Bound() false, so that a test can skip itself.
  explicit RawListener(uint16_t Port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    // SO_REUSEADDR allows a fixed port to be bound again while old connections on it are still in
    // TIME_WAIT.
    const int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr = test::LoopbackAddress(Port);
    bound_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(fd_, 8) == 0;
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  // Accepted connections are closed nowhere else. A client that takes the close as the end of an
  // answer therefore sees none while the listener lives.
  ~RawListener() {
    for (const int c : open_) ::close(c);
    ::close(fd_);
  }
  bool Bound() const { return bound_; }
  uint16_t Port() const { return port_; }

  // Accepts one connection, reads the request head, sends Answer and leaves the
  // connection open. Returns the head, or "" when nobody connected within 10 s.
  std::string ServeOne(std::string_view Answer) {
    // The wait has a limit so that a thread running ServeOne can still be joined when the client
    // never connects.
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 10000) <= 0) return {};
    const int c = ::accept(fd_, nullptr, nullptr);
    if (c < 0) return {};
    open_.push_back(c);
    // The head is read one byte at a time, which stops exactly after the blank line. If the client
    // closes early, the loop ends and the part read so far is returned.
    std::string head;
    char ch;
    while (head.find("\r\n\r\n") == std::string::npos && ::recv(c, &ch, 1, 0) == 1) head += ch;
    ::send(c, Answer.data(), Answer.size(), MSG_NOSIGNAL);
    return head;
  }
  // The connection ServeOne left open.
  int LastConnection() const { return open_.back(); }

private:
  int fd_;
  bool bound_ = false;
  uint16_t port_ = 0;
  // Not guarded by a lock: the tests call ServeOne and LastConnection on one peer thread and join
  // it before the listener is destroyed.
  std::vector<int> open_;
};

// Builds the whole head expected of a client without a pool: HTTP/1.0, then Host, Cookie and
// User-Agent in that order, then the blank line. An empty CookieLine leaves the Cookie line out
// altogether.
std::string ExpectedHead(std::string_view Target, std::string_view Host, std::string_view CookieLine = {}) {
  std::string head = "GET " + std::string(Target) + " HTTP/1.0\r\nHost: " + std::string(Host) + "\r\n";
  if (!CookieLine.empty()) head += "Cookie: " + std::string(CookieLine) + "\r\n";
  return head + std::string(kAgentLine) + "\r\n";
}

TEST(HttpClientRequest, SendsExactlyHostAndUserAgent) {
  // An empty path becomes "/", a fragment is dropped, and dot segments and existing escapes stay
  // as written. A space turns into %20 in the path but into + in the query, and a byte such as
  // \xed goes out as %ed in lower case.
  struct {
    const char* path;
    const char* target;
  } const cases[] = {
      {"/path/x.nhn?blogId=a&b=%EA", "/path/x.nhn?blogId=a&b=%EA"},
      {"", "/"},
      {"/a b?c d", "/a%20b?c+d"},
      {"/\xed\x95\x9c?q=\xea\xb8\x80", "/%ed%95%9c?q=%ea%b8%80"},
      {"/p?x#frag", "/p?x"},
      {"/a/../b/./c", "/a/../b/./c"},
  };
  RecordingServer server;
  THttpClient http;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    ASSERT_TRUE(http.Send("GET", server.Url(c.path)));
    // The whole head is compared, so an additional header line or a changed order fails as surely
    // as a wrong target.
    EXPECT_EQ(server.Heads().back(), ExpectedHead(c.target, "127.0.0.1:" + std::to_string(server.Port())));
  }
}

TEST(HttpClientRequest, CredentialsInTheUrlAddNoHeader) {
  RecordingServer server;
  THttpClient http;
  // The name and password must show up neither in the Host line nor in an Authorization line.
  ASSERT_TRUE(http.Send("GET", "http://user:pw@127.0.0.1:" + std::to_string(server.Port()) + "/x"));
  EXPECT_EQ(server.Heads().back(), ExpectedHead("/x", "127.0.0.1:" + std::to_string(server.Port())));
}

TEST(HttpClientAnswer, EachWaitForDataIsLimitedNotTheWholeAnswer) {
  RawListener listener(0);
  std::thread peer([&] {
    listener.ServeOne("HTTP/1.0 200 OK\r\n\r\n");
    // Slower in all than the limit, but never silent for as long as it.
    for (int i = 0; i < 8; ++i) {
      // Eight pauses of 150 ms add up to 1200 ms, twice the client's limit of 600 ms, while each
      // single pause stays well below it.
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      ::send(listener.LastConnection(), "x", 1, MSG_NOSIGNAL);
    }
    // Then silence: the connection stays open.
  });
  THttpClient http;
  http.Timeout = 600;
  // Send is true although the answer timed out, because the status and eight bytes had arrived.
  // The timeout shows in Failure and ErrorText, and the body keeps what came.
  EXPECT_TRUE(http.Send("GET", "http://127.0.0.1:" + std::to_string(listener.Port()) + "/slow"));
  peer.join();
  EXPECT_EQ(http.Status, 200);
  EXPECT_EQ(http.Body, "xxxxxxxx");
  EXPECT_EQ(http.ErrorText, "no data for 600 ms");
  EXPECT_EQ(http.Failure, THttpFailure::TimedOut);
}

// A host that sends a byte now and then is never silent for long, yet would
// hold a run for hours: past its grace time an answer must keep the least rate.
TEST(HttpClientAnswer, AnAnswerSlowerThanTheLeastRateIsGivenUp) {
  RawListener listener(0);
  std::atomic<bool> done{false};
  std::thread peer([&] {
    listener.ServeOne("HTTP/1.0 200 OK\r\n\r\n");
    // Once the client has closed the connection, send fails and the loop ends. MSG_NOSIGNAL makes
    // that an error return, where SIGPIPE would otherwise end the test process.
    while (!done.load() && ::send(listener.LastConnection(), "x", 1, MSG_NOSIGNAL) == 1)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  });
  THttpClient http;
  // One byte every 50 ms is at most about 20 bytes a second, far below the 1000 asked for. The
  // rate counts only after the 500 ms of grace.
  http.LeastBytesPerSecond = 1000;
  http.LeastRateGrace = std::chrono::milliseconds(500);
  EXPECT_TRUE(http.Send("GET", "http://127.0.0.1:" + std::to_string(listener.Port()) + "/trickle"));
  done = true;
  peer.join();
  EXPECT_EQ(http.Failure, THttpFailure::TimedOut);
  EXPECT_EQ(http.ErrorText, "slower than 1000 bytes a second");
  EXPECT_FALSE(http.Body.empty());
}

TEST(HttpClientRequest, OmitsPortEightyFromHost) {
  RawListener listener(80);
  // Binding port 80 often needs a privilege, and it fails where another server already has the
  // port.
  if (!listener.Bound()) GTEST_SKIP() << "port 80 on 127.0.0.1 is not available here";
  std::string head;
  std::thread serve([&] { head = listener.ServeOne("HTTP/1.0 204 No Content\r\n\r\n"); });
  THttpClient http;
  // The answer has no length, so the client waits for a close that RawListener
  // only gives at the end; the 204 tells curl there is no body.
  const bool ok = http.Send("GET", "http://127.0.0.1/q?x=1");
  // The thread writes head, so it is joined before head is read.
  serve.join();
  EXPECT_TRUE(ok);
  EXPECT_EQ(http.Status, 204);
  EXPECT_EQ(head, ExpectedHead("/q?x=1", "127.0.0.1"));
}

// The Host line names a port only where it is not the scheme's own: an HTTPS
// site asked with "host:443" may answer otherwise than browsers are answered.
TEST(HttpClientRequest, HostNamesOnlyAPortOtherThanTheSchemes) {
  // The scheme decides which port is left out: 80 stays in the Host line of an https address and
  // 443 in that of an http one. The last case expects the same of a scheme written in capitals.
  const struct {
    const char* Url;
    const char* Host;
  } cases[] = {
      {"http://127.0.0.1/a", "127.0.0.1"},         {"http://127.0.0.1:8080/a", "127.0.0.1:8080"},
      {"https://127.0.0.1/a", "127.0.0.1"},        {"https://127.0.0.1:443/a", "127.0.0.1"},
      {"https://127.0.0.1:80/a", "127.0.0.1:80"},  {"http://127.0.0.1:443/a", "127.0.0.1:443"},
      {"HTTPS://127.0.0.1/a", "127.0.0.1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Url);
    // Only Prepare is called and the outcome is read from Key(), so nothing has to listen on the
    // ports named above.
    THttpTransfer transfer;
    THttpTransfer::TRequest request;
    request.Method = "GET";
    request.Url = c.Url;
    ASSERT_TRUE(transfer.Prepare(std::move(request))) << transfer.ErrorText;
    // The request's identity begins with its header lines in the order they go out.
    EXPECT_THAT(transfer.Key(), testing::StartsWith(std::string("GET\n") + c.Url + "\nHost: " + c.Host + "\n"));
  }
}

TEST(HttpClientRequest, OpensNewConnectionForEveryRequest) {
  RawListener listener(0);
  ASSERT_TRUE(listener.Bound());
  // Sized before the thread starts, so the thread fills the two strings in place and the vector
  // never grows under it.
  std::vector<std::string> heads(2);
  std::thread serve([&] {
    // Both answers invite keeping the connection; the second request must still come on a new one.
    for (auto& head : heads)
      head = listener.ServeOne("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: keep-alive\r\n\r\nok");
  });
  THttpClient http;
  const std::string url = "http://127.0.0.1:" + std::to_string(listener.Port()) + "/";
  const bool first = http.Send("GET", url);
  // Copied now because the next Send replaces the client's body.
  const std::string firstBody = http.Body;
  // If the client sent this over the first connection, the listener would accept nobody within its
  // 10 s and the second head would stay empty.
  const bool second = http.Send("GET", url);
  serve.join();
  EXPECT_TRUE(first && second);
  EXPECT_EQ(firstBody, "ok");
  EXPECT_EQ(http.Body, "ok");
  for (const auto& head : heads) EXPECT_EQ(head, ExpectedHead("/", "127.0.0.1:" + std::to_string(listener.Port())));
}

TEST(HttpClientCookies, KeptAcrossHostsReplacedByNameWithoutAttributes) {
  RecordingServer first(
      "HTTP/1.1 200 OK\r\nSet-Cookie: sid=one; Path=/; HttpOnly\r\nset-cookie: lang=ko\r\n"
      "Set-Cookie: flag\r\nContent-Length: 0\r\n\r\n");
  RecordingServer second(
      "HTTP/1.1 200 OK\r\nSet-Cookie: sid=two=2; expires=Thu, 01 Jan 2030 00:00:00 GMT; domain=.x\r\n"
      "Content-Length: 0\r\n\r\n");
  THttpClient http;
  ASSERT_TRUE(http.Send("GET", first.Url("/a")));
  ASSERT_TRUE(http.Send("GET", second.Url("/b")));
  // A replaced cookie keeps its place, so sid stays first with its new value. Only the first "="
  // splits name from value, which makes "sid=two=2" the value "two=2". A cookie without "=" gets
  // an empty value and is sent back as "flag=".
  const std::vector<std::pair<std::string, std::string>> cookies = {{"sid", "two=2"}, {"lang", "ko"}, {"flag", ""}};
  EXPECT_EQ(http.Cookies, cookies);
  http.Clear();  // keeps the cookies
  ASSERT_TRUE(http.Send("GET", first.Url("/c")));

  const std::string firstHost = "127.0.0.1:" + std::to_string(first.Port());
  const std::string secondHost = "127.0.0.1:" + std::to_string(second.Port());
  EXPECT_THAT(first.Heads(), testing::ElementsAre(ExpectedHead("/a", firstHost),
                                                  ExpectedHead("/c", firstHost, "sid=two=2; lang=ko; flag=")));
  // This server is sent sid=one, which the first server had set; its own value for sid replaces
  // that only once its answer has been read.
  EXPECT_THAT(second.Heads(), testing::ElementsAre(ExpectedHead("/b", secondHost, "sid=one; lang=ko; flag=")));

  // Another client object starts without cookies.
  THttpClient other;
  ASSERT_TRUE(other.Send("GET", second.Url("/d")));
  EXPECT_EQ(second.Heads().back(), ExpectedHead("/d", secondHost));
}

// One raw answer with what Send must return and leave in the client. The fields ok and failure are
// independent: a body cut short has ok true together with Broken.
struct AnswerCase {
  const char* name;
  std::string raw;
  bool ok;
  // The client sets 500 itself when no answer could be read, so only failure tells that apart from
  // a server that really answered 500.
  int code;
  std::string body;
  THttpFailure failure = THttpFailure::None;
};

TEST(HttpClientAnswer, ReadsEachFramingAsSent) {
  // The length is given because the data holds zero bytes, at the first of which a plain C string
  // would end.
  const std::string gzipped("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\xcb\x48\xcd\xc9\xc9\xe7\x02\x00\x20\x30\x3a\x36\x06\x00\x00\x00",
                            26);
  // The chunks of 5 and 7 bytes join to "hello, world", and the extension ";ext=1" is dropped. An
  // answer that breaks off keeps what came: "abc" of 10 bytes, or the first chunk's 5 bytes plus 3
  // of the 9 in the second.
  const AnswerCase cases[] = {
      {"content-length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", true, 200, "hello"},
      {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n7;ext=1\r\n, world\r\n0\r\n\r\n",
       true, 200, "hello, world"},
      {"read to close", "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nuntil\r\nthe close", true, 200,
       "until\r\nthe close"},
      {"gzip stays compressed", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 26\r\n\r\n" + gzipped,
       true, 200, gzipped},
      {"redirect not followed",
       "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/elsewhere\r\nContent-Length: 5\r\n\r\nmoved", true, 302,
       "moved"},
      {"error status", "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone", true, 404, "gone"},
      {"body cut short", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", true, 200, "abc",
       THttpFailure::Broken},
      {"chunks cut short", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n9\r\nabc", true, 200,
       "helloabc", THttpFailure::Broken},
      {"closed before answering", "", false, 500, "", THttpFailure::NoAnswer},
      {"no status line", "<html>hello</html>\r\n\r\n", false, 500, "", THttpFailure::NoAnswer},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingServer server(c.raw);
    THttpClient http;
    // Old content must be gone even when no answer comes, which is what the two NoAnswer cases
    // check with their empty body.
    http.Body = "left over";
    EXPECT_EQ(http.Send("GET", server.Url("/")), c.ok);
    EXPECT_EQ(http.Status, c.code);
    EXPECT_EQ(http.Body, c.body);
    EXPECT_EQ(http.Failure, c.failure);
    // One head means that the client neither followed the redirect nor asked again after a failed
    // answer.
    EXPECT_EQ(server.Heads().size(), 1u);
  }
}

TEST(HttpClientAnswer, ReportsHeadersMimeTypeAndErrors) {
  RecordingServer server("HTTP/1.1 301 Moved Permanently\r\nLocation: /x\r\nContent-Type: text/xml; charset=utf-8\r\n"
                         "Content-Length: 0\r\n\r\n");
  THttpClient http;
  ASSERT_TRUE(http.Send("GET", server.Url("/")));
  EXPECT_EQ(http.ResultString, "Moved Permanently");
  EXPECT_EQ(http.MimeType, "text/xml; charset=utf-8");
  // The header lines keep the order in which they came, without their line ends and without the
  // status line.
  EXPECT_THAT(http.Headers, testing::ElementsAre("Location: /x", "Content-Type: text/xml; charset=utf-8",
                                                 "Content-Length: 0"));
  EXPECT_EQ(http.ErrorText, "");
  http.Clear();
  // Clear sets the MIME type back to text/html, not to empty text.
  EXPECT_EQ(http.MimeType, "text/html");
  EXPECT_TRUE(http.Headers.empty());

  RecordingServer silent("");
  EXPECT_FALSE(http.Send("GET", silent.Url("/")));
  EXPECT_NE(http.ErrorText, "");
}

TEST(HttpClientAnswer, ReadsLargeBodyWhole) {
  const test::TLargeBodyServer large;
  THttpClient http;
  ASSERT_TRUE(http.Send("GET", large.Server.BaseUrl() + "/big"));
  EXPECT_EQ(http.Status, 200);
  // Compared inside EXPECT_TRUE so that a mismatch does not print both large bodies.
  EXPECT_TRUE(http.Body == large.Body);
}

TEST(HttpClientAnswer, BodyOverTheLimitIsAbandoned) {
  const std::string ten(10, 'x');
  // The limit of 10 bytes is inclusive. It applies to an announced length of 11 as well as to
  // bytes counted on arrival, as with two chunks of 8 that make 16. An answer over the limit
  // leaves an empty body, unlike a broken one, but keeps its status.
  const AnswerCase cases[] = {
      {"at the limit", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n" + ten, true, 200, ten},
      {"announced length over it", "HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\n" + ten + "y", true, 200, "",
       THttpFailure::TooLarge},
      {"read to close past it", "HTTP/1.0 200 OK\r\n\r\n" + ten + ten, true, 200, "", THttpFailure::TooLarge},
      {"chunks past it", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n8\r\n12345678\r\n8\r\n12345678\r\n0\r\n\r\n",
       true, 200, "", THttpFailure::TooLarge},
      {"error page past it", "HTTP/1.1 503 Busy\r\nContent-Length: 20\r\n\r\n" + ten + ten, true, 503, "",
       THttpFailure::TooLarge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingServer server(c.raw);
    THttpClient http;
    http.MaxBodySize = 10;
    EXPECT_EQ(http.Send("GET", server.Url("/")), c.ok);
    EXPECT_EQ(http.Status, c.code);
    EXPECT_EQ(http.Body, c.body);
    EXPECT_EQ(http.Failure, c.failure);
  }
}

TEST(HttpClientAbort, AbandonsATransferUnderWay) {
  // A peer that never ends its answer: silent after the head, or trickling
  // a byte every 20 ms. Without the abort either would run until the wait limit.
  for (const bool trickle : {false, true}) {
    SCOPED_TRACE(trickle ? "trickling" : "silent");
    RawListener listener(0);
    ASSERT_TRUE(listener.Bound());
    std::atomic<bool> stop{false};
    // Tells the stopper that the head and the first bytes have been sent. The stopper then waits
    // another 200 ms, which gives the client time to read them before the abort.
    std::atomic<bool> served{false};
    std::thread peer([&] {
      // The announced length is never reached, so the client goes on waiting for more. The silent
      // peer's thread ends here, but its connection stays open until the listener is destroyed.
      listener.ServeOne("HTTP/1.0 200 OK\r\nContent-Length: 100000000\r\n\r\nfirst");
      served.store(true);
      while (trickle && !stop.load()) {
        ::send(listener.LastConnection(), "x", 1, MSG_NOSIGNAL);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
    std::atomic<bool> abortWanted{false};
    std::thread stopper([&] {
      while (!served.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      abortWanted.store(true);
    });
    THttpClient http;
    // The flag is atomic because the stopper thread sets it while Send is polling this check.
    http.AbortCheck = [&] { return abortWanted.load(); };
    EXPECT_TRUE(http.Send("GET", "http://127.0.0.1:" + std::to_string(listener.Port()) + "/endless"));
    // The trickling peer ignores failed sends and leaves its loop only on this flag, so joining it
    // before the flag is set would hang.
    stop.store(true);
    stopper.join();
    peer.join();
    EXPECT_EQ(http.Failure, THttpFailure::Aborted);
    EXPECT_EQ(http.Status, 200);
    // An abort drops the bytes already received, "first" among them, while the status from the
    // head stays.
    EXPECT_EQ(http.Body, "");

    // The same client serves the next request normally once the check lets go.
    abortWanted.store(false);
    RecordingServer next("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok");
    EXPECT_TRUE(http.Send("GET", next.Url("/")));
    EXPECT_EQ(http.Failure, THttpFailure::None);
    EXPECT_EQ(http.Body, "ok");
  }
}

TEST(HttpClientAbort, ErrorInTheCheckComesBackAsAnExceptionNotThroughCurl) {
  RawListener listener(0);
  ASSERT_TRUE(listener.Bound());
  std::thread peer([&] { listener.ServeOne("HTTP/1.0 200 OK\r\n\r\npartial"); });
  THttpClient http;
  // Throws once the body is under way, so it surely runs inside the transfer.
  http.AbortCheck = [&http]() -> bool {
    // This relies on the client filling Body while data arrives; if Body were set only at the end,
    // the check would not throw during the transfer.
    if (!http.Body.empty()) throw std::runtime_error("check failed");
    return false;
  };
  // The exception has to reach the caller of Send without unwinding through curl, which is C code.
  EXPECT_THROW(http.Send("GET", "http://127.0.0.1:" + std::to_string(listener.Port()) + "/"),
               std::runtime_error);
  peer.join();
  // The handle is whole again afterwards.
  http.AbortCheck = nullptr;
  RecordingServer next("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok");
  EXPECT_TRUE(http.Send("GET", next.Url("/")));
  EXPECT_EQ(http.Body, "ok");
}

TEST(HttpClientRequest, RejectsOtherSchemesWithoutSending) {
  RecordingServer server;
  const std::string hostPort = "127.0.0.1:" + std::to_string(server.Port());
  // The fourth address has no scheme at all, and it must be refused too, not taken for http.
  for (const std::string& url : {"ftp://" + hostPort + "/", "gopher://" + hostPort + "/", std::string("file:///x"),
                                hostPort + "/", "telnet://" + hostPort}) {
    SCOPED_TRACE(url);
    THttpClient http;
    EXPECT_FALSE(http.Send("GET", url));
    EXPECT_EQ(http.Status, 500);
  }
  // Several of these addresses name this server's own port, so a request sent in spite of the
  // refusal would have been recorded.
  EXPECT_TRUE(server.Heads().empty());
}

// Clients given one pool share its open connections and still send only the
// three header lines; without a pool every request has its own HTTP/1.0 connection.
TEST(HttpClientPool, ClientsOfOnePoolReuseItsConnections) {
  std::mutex mutex;
  std::vector<std::string> heads;
  HttpServer server([&](const HttpRequest& Request) {
    std::lock_guard lock(mutex);
    heads.push_back(Request.RawHead);
    HttpResponse response;
    // The count already includes the current request, so the cookie numbers the answers from sid=1
    // and shows later which answer a client took it from.
    response.Headers = {{"Set-Cookie", "sid=" + std::to_string(heads.size()) + "; Path=/"}};
    response.Body = Request.Target;
    return response;
  });
  const std::string host = "127.0.0.1:" + std::to_string(server.Port());
  struct Case {
    const char* Label;
    bool Pooled;
    int Connections;  // for the six requests
    const char* Version;
  } const cases[] = {{"no pool", false, 6, "HTTP/1.0"}, {"one pool", true, 1, "HTTP/1.1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    // Both cases use the same server, so its connections are counted as a difference from this
    // point.
    const int before = server.AcceptedConnections();
    {
      std::lock_guard lock(mutex);
      // Emptying the list also starts the cookie numbers again at 1, which the expected cookies of
      // both cases depend on.
      heads.clear();
    }
    THttpClient pages, pictures;
    // Both clients must hold the same pool object; with a pool each they would need two
    // connections.
    if (c.Pooled) pages.Pool = pictures.Pool = std::make_shared<TConnectionPool>();
    for (int i = 0; i < 3; ++i)
      for (THttpClient* http : {&pages, &pictures}) {
        http->Clear();
        const std::string target = "/" + std::to_string(i) + (http == &pages ? "p" : "i");
        ASSERT_TRUE(http->Send("GET", server.BaseUrl() + target));
        EXPECT_EQ(http->Status, 200);
        EXPECT_EQ(http->Body, target);
        EXPECT_EQ(http->HttpVersion, 11);  // the stand-in answers HTTP/1.1 whatever it was asked in
      }
    EXPECT_EQ(server.AcceptedConnections() - before, c.Connections);
    std::lock_guard lock(mutex);
    ASSERT_EQ(heads.size(), 6u);
    // Each client sends back the cookie of its own last answer only.
    const std::string cookies[] = {"", "", "sid=1", "sid=2", "sid=3", "sid=4"};
    // The clients take turns, so i / 2 is the round and i % 2 the client. Head 4 is the third
    // request for a page, "/2p", and carries sid=3 from the answer to head 2.
    for (size_t i = 0; i < heads.size(); ++i) {
      const std::string target = "/" + std::to_string(i / 2) + (i % 2 == 0 ? "p" : "i");
      std::string want = "GET " + target + " " + c.Version + "\r\nHost: " + host + "\r\n";
      if (!cookies[i].empty()) want += "Cookie: " + cookies[i] + "\r\n";
      EXPECT_EQ(heads[i], want + std::string(kAgentLine) + "\r\n");
    }
  }
}

// Against a TLS server that offers HTTP/2, the clients of one pool speak it,
// over one connection for all their requests; the server's test certificate
// is trusted only because the clients are told to.
TEST(HttpClientPool, SpeaksHttp2OverOneConnectionWhereATlsServerOffersIt) {
  std::string picture(200000, '\0');
  // The values run 0, 7, 14 and so on and repeat only after 251 bytes, so a piece that is lost or
  // out of place shows up in the comparison.
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<char>(i * 7 % 251);
  const std::map<std::string, std::string> files = {{"/page.html", "<p>글 하나</p>\n"}, {"/photo.jpg", picture}};
  test::Http2TlsServer server(files);
  if (!server.Missing().empty()) GTEST_SKIP() << server.Missing();

  struct Case {
    const char* Path;
    int Status;
  } const cases[] = {{"/page.html", 200}, {"/photo.jpg", 200}, {"/missing.png", 404}};
  THttpClient pages, pictures;
  pages.Pool = pictures.Pool = std::make_shared<TConnectionPool>();
  pages.CaFile = pictures.CaFile = server.CaFile;
  // Two rounds of three paths for two clients make twelve requests, all over the one connection
  // counted below. The 404 must not cost that connection either.
  for (int round = 0; round < 2; ++round)
    for (const auto& c : cases)
      for (THttpClient* http : {&pages, &pictures}) {
        SCOPED_TRACE(c.Path);
        http->Clear();
        ASSERT_TRUE(http->Send("GET", server.BaseUrl() + c.Path)) << http->ErrorText;
        EXPECT_EQ(http->Failure, THttpFailure::None);
        EXPECT_EQ(http->Status, c.Status);
        // HttpVersion holds 20 for HTTP/2 and 11 for HTTP/1.1; it is 0 when no answer was read.
        EXPECT_EQ(http->HttpVersion, 20);
        if (c.Status == 200) {
          EXPECT_TRUE(http->Body == files.at(c.Path)) << http->Body.size();
        }
      }
  // Counted before the next client makes its own attempt to connect.
  EXPECT_EQ(server.Connections(), 1);

  // A client that trusts only the system's certificates gets no answer.
  THttpClient stranger;
  // A pool of its own keeps this client off the connection that the others opened with their
  // CaFile, so it has to check the certificate itself.
  stranger.Pool = std::make_shared<TConnectionPool>();
  EXPECT_FALSE(stranger.Send("GET", server.BaseUrl() + "/page.html"));
  EXPECT_EQ(stranger.Failure, THttpFailure::NoAnswer);
  EXPECT_EQ(stranger.HttpVersion, 0);
  EXPECT_TRUE(stranger.Body.empty());
}

}  // namespace
}  // namespace tavrin
