// The update check from the menu: the dialog, its boxes and its two outcomes,
// against the maker's stand-in, in a program folder of its own.
#include <QProgressBar>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include "app/UpdateDialog.h"
#include "testsites/MakerService.h"
#include "tests/gui/WindowTest.h"
#include "tests/helpers/RecordedStart.h"
#include "tests/helpers/VersionedFile.h"

namespace tavrin::test {
namespace {

namespace fs = std::filesystem;

class UpdateDialogTest : public WindowTest {
protected:
  void SetUp() override {
    fs::create_directories(folder_);
    WriteVersionedFile((folder_ / "tavrin").string(), {1, 0, 5, 0});
    // The installer's place holds a program that records its start.
    PlaceRecorder(folder_ / "update");
    WriteConfig("[Config]\nc_alertstart=0\n");
    maker_.SetEnvironment();
  }
  void TearDown() override {
    WindowTest::TearDown();
    ::unsetenv("TAVRIN_UPDATE_SERVER_BASE");
    ::unsetenv("TAVRIN_UPDATE_PUBLIC_KEY");
  }
  void OfferNewerProgram(int DelayMs = 0) {
    maker_.SetUpdateList("tavrin,1.0.6.0," + maker_.AddUpdateFile("tavrin", "1.0.6.0", newProgram_) + "\r\n");
    maker_.SetFileDelay("tavrin", DelayMs);
  }
  static TUpdateDialog* OpenDialog() { return qobject_cast<TUpdateDialog*>(QApplication::activeModalWidget()); }

  fs::path folder_ = home_.Path() / "program folder";
  std::string newProgram_ = "the new program";
  testsites::MakerService maker_;
};

TEST_F(UpdateDialogTest, NothingToUpdateEndsWithOk) {
  maker_.SetUpdateList("# nothing new\r\ntavrin,1.0.5.0," + maker_.AddUpdateFile("tavrin", "1.0.5.0", "x") + "\r\n");
  Open((folder_ / "tavrin").string());
  Trigger("checkUpdateAction");
  EXPECT_EQ(boxes_.Shown, (std::vector<ShownBox>{{BoxKind::Information, "업데이트 된 내용이 없습니다."}}));
  EXPECT_EQ(OpenDialog(), nullptr);
  EXPECT_TRUE(window_->isVisible());
  EXPECT_FALSE(fs::exists(folder_ / "tavrin.update"));
  EXPECT_FALSE(WaitForStart(folder_ / "update", std::chrono::milliseconds(300)));
}

TEST_F(UpdateDialogTest, DownloadedUpdatesStartTheInstallerAndAskToClose) {
  OfferNewerProgram(2000);
  bool checked = false;
  // While the file is on its way: the dialog as laid out, painting; its close box
  // and Escape ask whether to stop, and No lets the check go on.
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    TUpdateDialog* dialog = OpenDialog();
    if (checked || dialog == nullptr || !dialog->Running()) return;
    checked = true;
    EXPECT_EQ(ToStdString(dialog->windowTitle()), "업데이트");
    EXPECT_EQ(dialog->size(), QSize(496, 102));
    EXPECT_EQ(Child<QProgressBar>(*dialog, "downloadBar").size(), QSize(401, 16));
    EXPECT_EQ(dialog->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(Child<QTimer>(*dialog, "startDelay").interval(), 100);
    EXPECT_FALSE(Child<QTimer>(*dialog, "startDelay").isActive());
    dialog->close();
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->Running());
  });
  poll.start();
  int64_t barValue = -1, barMaximum = -1;
  boxes_.OnShow = [&](const ShownBox& Box) {
    if (Box.Kind != BoxKind::Information) return;
    barValue = Child<QProgressBar>(*OpenDialog(), "downloadBar").value();
    barMaximum = Child<QProgressBar>(*OpenDialog(), "downloadBar").maximum();
  };
  boxes_.Answers = {false, false, false};  // go on, go on, and stay, for now
  Open((folder_ / "tavrin").string());
  Trigger("checkUpdateAction");

  EXPECT_TRUE(checked);
  EXPECT_EQ(boxes_.Shown, (std::vector<ShownBox>{
                              {BoxKind::Confirm, std::string(StopCheckQuestion)},
                              {BoxKind::Confirm, std::string(StopCheckQuestion)},
                              {BoxKind::Information, "프로그램에 필요한 업데이트를 하였습니다.\r\n다시 프로그램을 시작합니다."},
                              {BoxKind::Confirm, "종료하시겠습니까?"}}));
  // The last transfer was the signature; the bar stands at its end.
  const auto signatureSize = static_cast<int64_t>(
      maker_.Signer().Sign(newProgram_, testsites::MakerService::SignedComment("tavrin", "1.0.6.0")).size());
  EXPECT_EQ(barMaximum, signatureSize);
  EXPECT_EQ(barValue, signatureSize);
  EXPECT_EQ(ReadFile(folder_ / "tavrin.update"), newProgram_);
  const auto start = WaitForStart(folder_ / "update");
  ASSERT_TRUE(start) << "the installer was not started";
  EXPECT_TRUE(start->Arguments.empty());
  EXPECT_TRUE(window_->isVisible()) << "the quit question was answered No";

  // With Yes the program ends.
  poll.stop();
  maker_.SetFileDelay("tavrin", 0);
  boxes_.Answers = {true};
  Trigger("checkUpdateAction");
  EXPECT_FALSE(window_->isVisible());
}

TEST_F(UpdateDialogTest, AFailedListRequestShowsTheErrorAndStaysUntilClosed) {
  OfferNewerProgram();
  maker_.SetUpdateListStatus(503);
  bool stayedOpen = false;
  boxes_.OnShow = [&](const ShownBox& Box) {
    if (Box.Kind != BoxKind::Error) return;
    // The user reads the box, then closes the dialog with its close box.
    QTimer::singleShot(200, [&] {
      TUpdateDialog* dialog = OpenDialog();
      ASSERT_NE(dialog, nullptr);
      stayedOpen = dialog->isVisible() && !dialog->Running();
      dialog->close();
    });
  };
  boxes_.Answers = {false};
  Open((folder_ / "tavrin").string());
  Trigger("checkUpdateAction");
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(boxes_.Shown.size(), 2u);
  EXPECT_EQ(boxes_.Shown[0].Kind, BoxKind::Error);
  EXPECT_NE(boxes_.Shown[0].Text.find("업데이트 목록을 받을 수 없습니다."), std::string::npos) << boxes_.Shown[0].Text;
  EXPECT_EQ(boxes_.Shown[1], (ShownBox{BoxKind::Confirm, "종료하시겠습니까?"}));
  EXPECT_FALSE(fs::exists(folder_ / "tavrin.update"));
  EXPECT_FALSE(WaitForStart(folder_ / "update", std::chrono::milliseconds(300)));
}

TEST_F(UpdateDialogTest, TheCloseBoxStopsATricklingCheck) {
  // Two bytes every 200 ms, for as long as anyone listens.
  std::atomic<bool> served{false};
  maker_.AddRoute("/update/files/slow", [&](const testsites::HttpRequest&, const testsites::RequestTarget&) {
    testsites::HttpResponse response;
    response.BodyStream = [&](std::string& Piece) {
      served = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      Piece = "xx";
      return true;
    };
    return response;
  });
  maker_.SetUpdateList("tavrin,1.0.6.0," + maker_.BaseUrl() + "/update/files/slow\r\n");
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    TUpdateDialog* dialog = OpenDialog();
    if (dialog == nullptr || !dialog->Running() || !served) return;
    poll.stop();
    dialog->close();
  });
  poll.start();
  boxes_.Answers = {true, false};  // stop the check; then stay
  // Were the stop not heard, the answer would keep the check going past the test's time.
  Open((folder_ / "tavrin").string());
  Trigger("checkUpdateAction");
  // Stopped: no error box, no installer, nothing left in the folder; the main window asks to close.
  EXPECT_EQ(boxes_.Shown, (std::vector<ShownBox>{{BoxKind::Confirm, std::string(StopCheckQuestion)},
                                                 {BoxKind::Confirm, "종료하시겠습니까?"}}));
  EXPECT_TRUE(window_->isVisible());
  for (const auto& entry : fs::directory_iterator(folder_))
    EXPECT_FALSE(entry.path().filename().string().starts_with("tavrin.update")) << entry.path();
  EXPECT_FALSE(WaitForStart(folder_ / "update", std::chrono::milliseconds(300)));
}

TEST_F(UpdateDialogTest, AFolderThatCannotBeWrittenIsOnlyReported) {
  OfferNewerProgram();
  Open((home_.Path() / "system folder" / "tavrin").string());
  Trigger("checkUpdateAction");
  EXPECT_EQ(boxes_.Shown, (std::vector<ShownBox>{{BoxKind::Information, std::string(FolderNotWritableText)}}));
  EXPECT_TRUE(maker_.Log().Targets(testsites::MakerService::HostName).empty());
  EXPECT_TRUE(window_->isVisible());
}

}  // namespace
}  // namespace tavrin::test
