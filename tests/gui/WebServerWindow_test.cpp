// The window's web server command and web address check: boxes, caption,
// port field and clipboard, against a real server and the maker's stand-in.
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>

#include "platform/FileStream.h"
#include "platform/http/HttpServerEngine.h"
#include "tests/gui/WindowTest.h"
#include "tests/helpers/Ports.h"
#include "tests/helpers/RawHttp.h"
#include "testsites/MakerService.h"
#include "webserver/BackupWebServer.h"

namespace tavrin::test {
namespace {

// Drives the main window's web server command and address check through clicks and menu actions,
// then compares the recorded boxes with what really happened on the socket or the clipboard. SetUp
// opens a new window for each test. Server tests fill the port field before the click that starts
// the server, and read the bound port back from the window. Address tests queue a confirmation
// answer before triggering the action, and remove the server variable at their end because the
// environment outlives the fixture.
constexpr const char* Started = "시작되었습니다.";
constexpr const char* Stopped = "정지되었습니다.";
constexpr const char* CopyQuestion = "주소를 클립보드에 복사하시겠습니까?";

class WebServerWindowTest : public WindowTest {
protected:
  void SetUp() override {
    WriteConfig("[Config]\nc_alertstart=0\n");
    Open();
    // Boxes shown while opening are dropped, so tests can compare the whole list.
    boxes_.Shown.clear();
  }
  // Selecting first makes the typed keys replace the old value. Real key presses can also leave
  // text that is no number, which setValue could not.
  void SetPort(const char* Text) {
    auto& field = Control<QSpinBox>("portBox");
    field.selectAll();
    QTest::keyClicks(&field, Text);
  }
  std::string Caption() { return ToStdString(Control<QLabel>("serverCaption").text()); }
  // The parameter hides the inherited Control template, hence this->Control in the body.
  void ClickServer(const char* Control = "serverPicture") { Click(this->Control<QWidget>(Control)); }
  // The port in use, which differs from the field when the field holds 0.
  uint16_t ServerPort() const { return window_->WebServer().Port(); }
};

TEST_F(WebServerWindowTest, TheCommandStartsAndStopsTheServerWithABoxEachTime) {
  SaveBytesToFile((BlogFolder() / "naver_x.xml").string(), "<blog/>");
  SetPort("0");  // a free port, for tests running side by side
  EXPECT_EQ(Caption(), "웹서버시작");

  ClickServer();
  EXPECT_EQ(boxes_.Shown, (std::vector<ShownBox>{{BoxKind::Information, Started}}));
  EXPECT_EQ(Caption(), "웹서버정지");
  ASSERT_TRUE(window_->WebServer().Active());
  const uint16_t port = ServerPort();
  const auto served = RawRequest(port, "GET", "/blog/naver_x.xml");
  EXPECT_EQ(served.Status, 200);
  EXPECT_EQ(served.Body, "<blog/>");

  // A changed port waits for the next start.
  SetPort("1");
  ClickServer("serverCaption");
  EXPECT_EQ(boxes_.Shown, (std::vector<ShownBox>{{BoxKind::Information, Started}, {BoxKind::Information, Stopped}}));
  EXPECT_EQ(Caption(), "웹서버시작");
  // port still holds the number of the first start, so this checks that the old listener is gone.
  EXPECT_FALSE(RawConnection(port).IsOpen());

  // This click will start the server, so the 1 typed above must be replaced first.
  SetPort("0");
  ClickServer();
  EXPECT_EQ(boxes_.Shown.size(), 3u);
  EXPECT_EQ(boxes_.Shown.back(), (ShownBox{BoxKind::Information, Started}));
  EXPECT_EQ(Caption(), "웹서버정지");
  EXPECT_EQ(RawRequest(ServerPort(), "GET", "/blog/naver_x.xml").Status, 200);
}

TEST_F(WebServerWindowTest, APortInUseLeavesTheServerStoppedAndSaysSoNamingThePortBox) {
  THttpServerEngine other([](const THttpServerRequest&) { return THttpServerResponse{}; });
  // Port 0 gets a free port from the system, which stays occupied until other.Stop().
  other.Start("0.0.0.0", 0);
  SetPort(std::to_string(other.Port()).c_str());
  ClickServer();
  EXPECT_EQ(boxes_.Shown, (std::vector<ShownBox>{{BoxKind::Error, "웹서버를 시작할 수 없습니다 (포트 " +
                                                                      std::to_string(other.Port()) +
                                                                      "): 다른 프로그램이 이 포트를 쓰고 있습니다. "
                                                                      "위의 '서버포트' 칸에서 다른 포트를 고르세요."}}));
  boxes_.Shown.clear();
  EXPECT_EQ(Caption(), "웹서버시작");
  EXPECT_FALSE(window_->WebServer().Active());

  // Once free, the next click starts.
  const uint16_t port = other.Port();
  // The field still holds this number, so the click retries the same port without retyping.
  other.Stop();
  ClickServer();
  EXPECT_EQ(boxes_.Shown, (std::vector<ShownBox>{{BoxKind::Information, Started}}));
  EXPECT_EQ(ServerPort(), port);
}

TEST_F(WebServerWindowTest, PortTextThatIsNoNumberBindsPortZero) {
  SetPort("-");
  ASSERT_EQ(Control<QSpinBox>("portBox").text().toStdString(), "-");
  ClickServer();
  EXPECT_EQ(boxes_.Shown, (std::vector<ShownBox>{{BoxKind::Information, Started}}));
  ASSERT_TRUE(window_->WebServer().Active());
  // Port 0 lets the system choose one.
  EXPECT_NE(ServerPort(), 0);
  // An HTTP status, even 404, shows that the server answers on the chosen port.
  EXPECT_EQ(RawRequest(ServerPort(), "GET", "/").Status, 404);
}

TEST_F(WebServerWindowTest, TheServerStopsWithTheWindow) {
  SetPort("0");
  ClickServer();
  ASSERT_TRUE(window_->WebServer().Active());
  const uint16_t port = ServerPort();
  // The port had to be read before this, since ServerPort goes through window_. TearDown then
  // finds no window and skips its own closing.
  window_.reset();
  EXPECT_FALSE(RawConnection(port).IsOpen());
}

TEST_F(WebServerWindowTest, AddressCheckShowsTheTrimmedAnswerAndCopiesItOnYes) {
  testsites::MakerService maker;
  maker.SetEnvironment();
  struct Case {
    std::string answer;
    std::string address;
  };
  // Leading and trailing characters up to the space are cut, control characters included: \x01\x02
  // and a space vanish in the third case. \x7f lies above the space, so it stays and keeps the
  // space before it. A lone \n inside becomes \r\n, as between first and second.
  const Case cases[] = {
      {" \t203.0.113.5\r\n", "203.0.113.5"},
      {"\r\nfirst\nsecond\r\n\r\n", "first\r\nsecond"},
      {"\x01\x02 \xEC\xA3\xBC\xEC\x86\x8C \x7f", "\xEC\xA3\xBC\xEC\x86\x8C \x7f"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    maker.SetCheckIpAnswer(c.answer);
    boxes_.Shown.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // Queued before the trigger because Confirm takes it while the action runs; an empty queue
    // would fail the test and answer No.
    boxes_.Answers.push_back(true);
    Trigger("checkWebAddressAction");
    EXPECT_EQ(boxes_.Shown,
              (std::vector<ShownBox>{
                  {BoxKind::Information,
                   "웹주소는 " + c.address + " 입니다.\r\n이 주소가 외부에서 접근이 가능한지는 직접 테스트 해주세요"},
                  {BoxKind::Confirm, CopyQuestion}}));
    EXPECT_EQ(ToStdString(QGuiApplication::clipboard()->text()), c.address);
  }
  // The port field's value goes with every request, the server running or not.
  SetPort("9090");
  boxes_.Answers.push_back(true);
  Trigger("checkWebAddressAction");
  // back() picks the latest request, after those of the cases above. The server was never started
  // here, so 9090 can only come from the field.
  EXPECT_EQ(maker.Log().Targets(testsites::MakerService::HostName).back(), "/update/checkip.php?port=9090");
  ::unsetenv("TAVRIN_UPDATE_SERVER_BASE");
}

TEST_F(WebServerWindowTest, NoLeavesTheClipboardAndAnUnreachableServiceShowsNothing) {
  ::setenv("TAVRIN_UPDATE_SERVER_BASE", test::UnreachableBaseUrl().c_str(), 1);
  QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
  boxes_.Answers.push_back(false);
  Trigger("checkWebAddressAction");
  // The failed request leaves the address empty, so two spaces meet in the text, and the copy
  // question still follows.
  EXPECT_EQ(boxes_.Shown,
            (std::vector<ShownBox>{
                {BoxKind::Information, "웹주소는  입니다.\r\n이 주소가 외부에서 접근이 가능한지는 직접 테스트 해주세요"},
                {BoxKind::Confirm, CopyQuestion}}));
  EXPECT_EQ(ToStdString(QGuiApplication::clipboard()->text()), "kept");

  // Yes on an empty answer empties the clipboard.
  boxes_.Answers.push_back(true);
  Trigger("checkWebAddressAction");
  EXPECT_EQ(ToStdString(QGuiApplication::clipboard()->text()), "");
  ::unsetenv("TAVRIN_UPDATE_SERVER_BASE");
}

}  // namespace
}  // namespace tavrin::test
