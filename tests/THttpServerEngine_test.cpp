// The server engine's life: start, stop, start again, a port in use, and what
// a stop does to connections that are open at the time.
#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <sstream>
#include <system_error>
#include <thread>

#include "platform/THttpServerEngine.h"
#include "tests/support/RawHttp.h"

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

}  // namespace
}  // namespace tavrin
