// The server engine's life: start, stop, start again, a port in use, and what
// a stop does to connections that are open at the time.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <memory>
#include <future>
#include <sstream>
#include <system_error>
#include <thread>

#include "platform/http/HttpServerEngine.h"
#include "platform/http/ServerSocket.h"
#include "tests/helpers/RawHttp.h"
#include "testsites/EnvironmentVariable.h"

namespace tavrin {
namespace {

using namespace std::chrono_literals;

THttpServerResponse Echo(const THttpServerRequest& Request) {
  THttpServerResponse response;
  response.ContentType = "text/plain";
  response.Body = std::string(Request.Method) + " " + std::string(Request.RawPath);
  return response;
}

// True when /proc/net/tcp lists a socket listening on 0.0.0.0:Port.
bool ListensOnEveryAddress(uint16_t Port) {
  std::ifstream table("/proc/net/tcp");
  std::ostringstream wanted;
  wanted << "00000000:" << std::uppercase << std::hex;
  wanted.width(4);
  wanted.fill('0');
  wanted << Port;
  std::string line;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state;
    fields >> slot >> local >> remote >> state;
    if (local == wanted.str() && state == "0A") return true;
  }
  return false;
}

TEST(THttpServerEngine, StartsStopsAndStartsAgainOnTheSamePort) {
  THttpServerEngine engine(Echo);
  EXPECT_FALSE(engine.Active());
  engine.Start("127.0.0.1", 0);
  ASSERT_TRUE(engine.Active());
  const uint16_t port = engine.Port();
  ASSERT_NE(port, 0);
  EXPECT_EQ(test::RawRequest(port, "GET", "/a%2Fb?q=1").Body, "GET /a%2Fb");
  engine.Start("127.0.0.1", 0);  // running: left alone
  EXPECT_EQ(engine.Port(), port);

  engine.Stop();
  EXPECT_FALSE(engine.Active());
  EXPECT_FALSE(test::RawConnection(port).IsOpen());
  engine.Stop();  // stopped: nothing to do

  // Right after the last run's connections closed.
  engine.Start("127.0.0.1", port);
  EXPECT_EQ(engine.Port(), port);
  EXPECT_EQ(test::RawRequest(port, "POST", "/again").Body, "POST /again");
}

TEST(THttpServerEngine, APortInUseIsRefusedAndTheOtherServerKeepsIt) {
  THttpServerEngine first(Echo);
  first.Start("127.0.0.1", 0);
  THttpServerEngine second(Echo);
  try {
    second.Start("127.0.0.1", first.Port());
    FAIL() << "second server started on a port in use";
  } catch (const std::system_error& error) {
    EXPECT_EQ(error.code(), std::errc::address_in_use);
  }
  EXPECT_FALSE(second.Active());
  EXPECT_EQ(test::RawRequest(first.Port(), "GET", "/first").Body, "GET /first");
  EXPECT_THROW(second.Start("not an address", 0), std::runtime_error);
}

TEST(THttpServerEngine, EveryIpv4AddressIsOneBinding) {
  THttpServerEngine engine(Echo);
  engine.Start("0.0.0.0", 0);
  EXPECT_TRUE(ListensOnEveryAddress(engine.Port()));
  EXPECT_EQ(test::RawRequest(engine.Port(), "GET", "/x").Status, 200);
}

TEST(THttpServerEngine, StopLetsAnOpenRequestFinishAndCutsAStalledOneAfterTheGrace) {
  THttpServerEngine engine(Echo);
  engine.Start("127.0.0.1", 0);
  const uint16_t port = engine.Port();

  // Half a request when the stop begins; the rest comes during the grace.
  test::RawConnection finishing(port);
  ASSERT_TRUE(finishing.Send("GET /late HTTP/1.0\r\n"));
  // One that never completes its request.
  test::RawConnection idle(port);
  ASSERT_TRUE(idle.Send("G"));
  while (engine.OpenConnections() < 2) std::this_thread::sleep_for(1ms);

  auto stopped = std::async(std::launch::async, [&] { engine.Stop(3s); });
  // The listening socket goes at once, before the open connections end.
  while (test::RawConnection(port).IsOpen()) std::this_thread::sleep_for(1ms);
  ASSERT_TRUE(finishing.Send("\r\n"));
  const auto answer = finishing.ReadToClose();
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(test::ParseRawResponse(*answer, true).Body, "GET /late");

  stopped.get();  // returns although the stalled client never ends its request
  EXPECT_FALSE(engine.Active());
  EXPECT_EQ(idle.ReadToClose(), "");
}

TEST(THttpServerEngine, AHandlerThatThrowsGives500) {
  THttpServerEngine engine([](const THttpServerRequest&) -> THttpServerResponse { throw std::runtime_error("x"); });
  engine.Start("127.0.0.1", 0);
  const auto response = test::RawRequest(engine.Port(), "GET", "/");
  EXPECT_EQ(response.Status, 500);
  EXPECT_TRUE(response.Closed);
}

// Whether the server has closed the connection: recv sees its end or a reset.
bool ClosedByServer(const test::RawConnection& Connection) {
  char byte = 0;
  const ssize_t n = ::recv(Connection.Fd(), &byte, 1, MSG_DONTWAIT);
  return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

std::string Served(uint16_t Port, const char* From, const std::string& Path) {
  test::RawConnection client(Port, 10, From);
  if (!client.IsOpen() || !client.Send("GET " + Path + " HTTP/1.0\r\n\r\n")) return "not sent";
  const auto answer = client.ReadToClose();
  return answer ? test::ParseRawResponse(*answer, true).Body : "no end";
}

TEST(THttpServerEngine, ConnectionsAreLimitedPerClientAndInAll) {
  THttpServerLimits limits;
  limits.MaxPerClient = 3;
  limits.MaxConnections = 5;
  THttpServerEngine engine(Echo, limits);
  engine.Start("127.0.0.1", 0);
  const uint16_t port = engine.Port();
  const auto halfRequest = [&](const char* From) {
    auto connection = std::make_unique<test::RawConnection>(port, 10, From);
    EXPECT_TRUE(connection->Send("GET /slow HTTP/1.0\r\nHost: x\r\n"));
    return connection;
  };
  std::vector<std::unique_ptr<test::RawConnection>> held;
  for (int i = 0; i < 3; ++i) held.push_back(halfRequest("127.0.0.1"));
  while (engine.OpenConnections() < 3) std::this_thread::sleep_for(1ms);

  // One more from the same client is closed at once, without an answer.
  auto over = halfRequest("127.0.0.1");
  EXPECT_EQ(over->ReadToClose(), "");
  // Another client is served all the same.
  EXPECT_EQ(Served(port, "127.0.0.2", "/other"), "GET /other");
  // Until the server has let the served and the refused connections go, they still count.
  while (engine.OpenConnections() > 3) std::this_thread::sleep_for(1ms);

  // Up to the limit in all: then every client is refused.
  for (int i = 0; i < 2; ++i) held.push_back(halfRequest("127.0.0.3"));
  while (engine.OpenConnections() < 5) std::this_thread::sleep_for(1ms);
  EXPECT_EQ(Served(port, "127.0.0.4", "/full"), "");
  // A connection that goes makes room again.
  held.pop_back();
  while (engine.OpenConnections() > 4) std::this_thread::sleep_for(1ms);
  EXPECT_EQ(Served(port, "127.0.0.4", "/room"), "GET /room");
}

TEST(THttpServerEngine, AHeaderMustComeWithinItsDeadlineFromTheConnectionsStart) {
  THttpServerLimits limits;
  limits.HeaderDeadline = 1s;
  THttpServerEngine engine(Echo, limits);
  engine.Start("127.0.0.1", 0);
  const uint16_t port = engine.Port();

  // One header line every 100 ms keeps the connection busy, never idle: the
  // deadline counts from its start all the same.
  test::RawConnection slow(port, 10);
  ASSERT_TRUE(slow.Send("GET /slow HTTP/1.0\r\n"));
  constexpr int Lines = 200;  // 20 seconds of them
  int sent = 0;
  while (sent < Lines && !ClosedByServer(slow)) {
    if (!slow.Send("X-Line: " + std::to_string(sent) + "\r\n")) break;
    ++sent;
    // Meanwhile a prompt request is answered.
    if (sent == 3) {
      EXPECT_EQ(Served(port, nullptr, "/prompt"), "GET /prompt");
    }
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_LT(sent, Lines) << "the connection was kept while its header trickled in";
  EXPECT_EQ(slow.ReadToClose(), "");
  // Limits read from the environment.
  setenv("TAVRIN_SERVE_MAX_PER_CLIENT", "7", 1);
  setenv("TAVRIN_SERVE_MAX_CONNECTIONS", "99", 1);
  setenv("TAVRIN_SERVE_HEADER_SECONDS", "5", 1);
  const auto fromEnvironment = THttpServerLimits::FromEnvironment();
  EXPECT_EQ(fromEnvironment.MaxPerClient, 7u);
  EXPECT_EQ(fromEnvironment.MaxConnections, 99u);
  EXPECT_EQ(fromEnvironment.HeaderDeadline, 5s);
  setenv("TAVRIN_SERVE_HEADER_SECONDS", "-1", 1);
  EXPECT_EQ(THttpServerLimits::FromEnvironment().HeaderDeadline, 30s);
  unsetenv("TAVRIN_SERVE_MAX_PER_CLIENT");
  unsetenv("TAVRIN_SERVE_MAX_CONNECTIONS");
  unsetenv("TAVRIN_SERVE_HEADER_SECONDS");
}

TEST(THttpServerEngine, TheSoftFileLimitIsRaisedToTheHardOne) {
  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
  const rlim_t hard = limit.rlim_max;
  const rlim_t lower = std::min<rlim_t>(limit.rlim_cur, 256);
  limit.rlim_cur = lower;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
  const uint64_t raised = RaiseOpenFileLimit();
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
  EXPECT_EQ(limit.rlim_cur, hard);
  EXPECT_EQ(raised, hard == RLIM_INFINITY ? UINT64_MAX : static_cast<uint64_t>(hard));
}

}  // namespace
}  // namespace tavrin
