// tavrin-cli serve and address, run as a separate process the way users run them.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/WorkingFile.h"
#include "platform/FileStream.h"
#include "platform/http/HttpServerEngine.h"
#include "testsites/MakerService.h"
#include "tests/helpers/CliProcess.h"
#include "tests/helpers/RawHttp.h"
#include "tests/helpers/TestHome.h"

namespace tavrin {
namespace {

using test::CliProcess;
using test::CliResult;

// The port named in serve's first line ("... 포트 N, ...").
std::string PrintedPort(const std::string& Out) {
  // Collects the digits after the mark, so "포트 8080, ..." gives "8080". The result is empty when
  // the mark is missing or no digit follows it; callers assert that it is not, because std::stoi
  // throws on an empty string.
  const std::string mark = "포트 ";
  const size_t at = Out.find(mark);
  if (at == std::string::npos) return {};
  size_t end = at + mark.size();
  while (end < Out.size() && Out[end] >= '0' && Out[end] <= '9') ++end;
  return Out.substr(at + mark.size(), end - at - mark.size());
}

// Each test gets a fresh home folder and its own address service, and both reach the child process
// through its environment, so tests share neither files nor logged requests.
class CliServeTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Skipping in SetUp also keeps the test body from running, so no test tries to start a program
    // at an empty path.
    if (std::string_view(TAVRIN_CLI_PATH).empty()) GTEST_SKIP() << "tavrin-cli is not built";
  }
  std::vector<std::string> Env() const {
    return {"TAVRIN_HOME=" + home_.Str(), "TAVRIN_UPDATE_SERVER_BASE=" + maker_.BaseUrl()};
  }
  void Put(const std::string& Name, const std::string& Bytes) {
    SaveBytesToFile((home_.Path() / "webroot" / "blog" / Name).string(), Bytes);
  }
  // Waits for the program to end by itself. A server that comes up runs until it is signalled, so
  // those tests hold a CliProcess instead.
  CliResult Run(const std::vector<std::string>& Args) { return CliProcess(Args, Env()).Finish(); }

  test::TestHome home_;
  testsites::MakerService maker_;
};

TEST_F(CliServeTest, ServeListsEachBackupsUrlServesItAndStopsOnCtrlC) {
  // The escaped bytes are the UTF-8 form of 백업. Together with the blank they make a name that must
  // be percent-encoded in the URL and shown readable beside it.
  Put("\xEB\xB0\xB1\xEC\x97\x85 blog.xml", "korean");
  Put("daum_writer.xml", std::string(1234, 'x'));
  Put(".hidden", "no");
  const auto blog = home_.Path() / "webroot" / "blog";
  SaveBytesToFile(WorkingFileName((blog / "naver_half.xml").string()), "half");
  // Links: out of the web root, to a working file, and one that stays inside.
  SaveBytesToFile((home_.Path() / "outside.xml").string(), "outside");
  std::filesystem::create_symlink(home_.Path() / "outside.xml", blog / "leads_out.xml");
  std::filesystem::create_symlink(WorkingFileName((blog / "naver_half.xml").string()), blog / "to_working.xml");
  std::filesystem::create_symlink(blog / "daum_writer.xml", blog / "z_inside_link.xml");
  // The blank and the line end must be trimmed before the address goes into the URLs.
  maker_.SetCheckIpAnswer(" 203.0.113.5\r\n");

  // Port 0 lets the system pick a free port, so the number has to be read back from the output.
  CliProcess process({"serve", "--port", "0"}, Env());
  // The test expects the URL lines in the output, so it relies on this hint coming after them.
  ASSERT_TRUE(process.WaitForStdout("Ctrl-C")) << "server did not come up";
  const std::string port = PrintedPort(process.StdoutSoFar());
  ASSERT_FALSE(port.empty()) << process.StdoutSoFar();
  const auto portNumber = static_cast<uint16_t>(std::stoi(port));

  // The printed path is what a client asks for.
  const auto served = test::RawRequest(portNumber, "GET", "/blog/%EB%B0%B1%EC%97%85%20blog.xml");
  EXPECT_EQ(served.Status, 200);
  EXPECT_EQ(served.Body, "korean");

  process.Signal(SIGINT);
  const CliResult result = process.Finish();
  EXPECT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_EQ(result.Err, "");
  const auto lines = test::Lines(result.Out);
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 4),
            (std::vector<std::string>{
                "http://203.0.113.5:" + port + "/blog/daum_writer.xml  1,234 byte",
                "http://203.0.113.5:" + port + "/blog/z_inside_link.xml  1,234 byte",
                "http://203.0.113.5:" + port + "/blog/%EB%B0%B1%EC%97%85%20blog.xml  6 byte  (백업 blog.xml)",
            }));
  EXPECT_EQ(result.Out.find("half"), std::string::npos);
  EXPECT_EQ(result.Out.find("leads_out"), std::string::npos);
  EXPECT_EQ(result.Out.find("to_working"), std::string::npos);
  EXPECT_EQ(result.Out.find("hidden"), std::string::npos);
  EXPECT_EQ(lines.back(), "웹서버가 정지되었습니다.");
  // One lookup is made, and it carries the port really in use, not the 0 that was asked for.
  EXPECT_EQ(maker_.Log().Targets(testsites::MakerService::HostName),
            std::vector<std::string>{"/update/checkip.php?port=" + port});
  EXPECT_FALSE(test::RawConnection(portNumber).IsOpen());
}

TEST_F(CliServeTest, ServeWithoutAnAddressForUrlsSaysSoAndUsesLoopback) {
  maker_.SetCheckIpAnswer("<html>error</html>");
  Put("a.xml", "a");
  CliProcess process({"serve", "--port=0"}, Env());
  ASSERT_TRUE(process.WaitForStdout("Ctrl-C"));
  process.Signal(SIGTERM);
  const CliResult result = process.Finish();
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_NE(result.Out.find("http://127.0.0.1:"), std::string::npos);
  EXPECT_NE(result.Err.find("tavrin-cli address"), std::string::npos);
}

TEST_F(CliServeTest, ServeAnswersAtOnceWhileTheAddressServiceIsSilentAndCtrlCEndsTheWait) {
  Put("daum_writer.xml", "served");
  // Set by the test while the route's handler polls it on another thread, hence atomic. The
  // handler gives up after 3000 waits of 10 ms, about 30 seconds.
  std::atomic<bool> release{false};
  maker_.AddRoute(std::string(testsites::MakerService::CheckIpPath),
                  [&](const testsites::HttpRequest&, const testsites::RequestTarget&) {
                    // Silent until the test is over.
                    for (int i = 0; i < 3000 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    testsites::HttpResponse response;
                    response.Body = "203.0.113.5\r\n";
                    return response;
                  });
  CliProcess process({"serve", "--port", "0"}, Env());
  // The start line is awaited rather than the Ctrl-C hint, because it must come out without the
  // address.
  ASSERT_TRUE(process.WaitForStdout("웹서버가 시작되었습니다")) << "server did not come up";
  const std::string port = PrintedPort(process.StdoutSoFar());
  ASSERT_FALSE(port.empty()) << process.StdoutSoFar();
  // Served while the address is still being asked for.
  const auto served = test::RawRequest(static_cast<uint16_t>(std::stoi(port)), "GET", "/blog/daum_writer.xml");
  EXPECT_EQ(served.Status, 200);
  EXPECT_EQ(served.Body, "served");
  // The signal has to land while the program waits for the answer, so it is held back until the
  // lookup has reached the service.
  while (maker_.Log().Targets(testsites::MakerService::HostName).empty())
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  process.Signal(SIGINT);
  const CliResult result = process.Finish();
  // Set after Finish has returned, so that the exit is owed to the signal and not to an answer.
  release = true;
  EXPECT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_EQ(test::Lines(result.Out).back(), "웹서버가 정지되었습니다.");
  EXPECT_EQ(result.Out.find("http://"), std::string::npos) << result.Out;  // no address was had
}

TEST_F(CliServeTest, ServeOnAPortInUseFails) {
  // Occupies a port of the system's choosing for the rest of the test.
  THttpServerEngine other([](const THttpServerRequest&) { return THttpServerResponse{}; });
  other.Start("0.0.0.0", 0);
  const CliResult result = Run({"serve", "--port", std::to_string(other.Port())});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Err, "웹서버를 시작할 수 없습니다 (포트 " + std::to_string(other.Port()) +
                            "): 다른 프로그램이 이 포트를 쓰고 있습니다. --port 로 다른 포트를 고르세요.\n");
  // A server that cannot start must not ask for its address either.
  EXPECT_TRUE(maker_.Log().Entries().empty());
}

TEST_F(CliServeTest, AddressPrintsTheServicesAnswerForThePort) {
  struct Case {
    std::string answer;
    int exitCode;
    std::string out;
  };
  // A lone address gets a ready-made URL with the port; an answer of several lines is printed
  // without one. The escape byte becomes a question mark, so the answer cannot steer the terminal.
  // An answer that is blank once trimmed prints nothing and ends with status 1.
  const Case cases[] = {
      {" 1.2.3.4\r\n", 0, "1.2.3.4\n가져올 블로그에 줄 주소: http://1.2.3.4:9090/blog/백업파일이름\n"},
      {"first\nsecond\r\n", 0, "first\nsecond\n"},
      {"a\x1b[2Jb", 0, "a?[2Jb\n"},
      {"\r\n", 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    maker_.SetCheckIpAnswer(c.answer);
    const CliResult result = Run({"address", "--port", "9090"});
    EXPECT_EQ(result.ExitCode, c.exitCode);
    EXPECT_EQ(result.Out, c.out);
  }
  EXPECT_EQ(maker_.Log().Targets(testsites::MakerService::HostName).front(), "/update/checkip.php?port=9090");
  // Without clearing, front() would still return a request for port 9090 from the loop above and
  // not the one that shows the default of 8080.
  maker_.Log().Clear();
  Run({"address"});
  EXPECT_EQ(maker_.Log().Targets(testsites::MakerService::HostName).front(), "/update/checkip.php?port=8080");
}

TEST_F(CliServeTest, PortOptionsAreChecked) {
  // 65536 is one above the largest port number. These are usage errors with status 2, apart from
  // the status 1 of a server that cannot start.
  const std::vector<std::string> wrong[] = {
      {"serve", "--port", "x"},  {"serve", "--port", "65536"}, {"serve", "--port", "-1"},
      {"serve", "--port"},       {"serve", "extra"},           {"address", "--verbose"},
      {"address", "--port=1.5"},
  };
  for (const auto& args : wrong) {
    SCOPED_TRACE(args.back());
    const CliResult result = Run(args);
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_NE(result.Err.find("tavrin-cli: "), std::string::npos);
  }
  const CliResult help = Run({"--help"});
  EXPECT_NE(help.Out.find("tavrin-cli serve [--port N]"), std::string::npos);
  EXPECT_NE(help.Out.find("tavrin-cli address [--port N]"), std::string::npos);
}

}  // namespace
}  // namespace tavrin
