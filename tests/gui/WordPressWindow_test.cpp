// The window's choice of format: a WordPress export from the input page, its
// pictures under the outside address on the server port, the site's own
// addresses or one the user types, the import's steps in the log at its end
// and the finish panel's upload and pictures' address.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBlock>

#include "tests/gui/WindowTest.h"
#include "tests/helpers/WxrRead.h"
#include "tests/helpers/Ports.h"
#include "testsites/MakerService.h"
#include "testsites/NaverSite.h"
#include "testsites/SampleBlog.h"
#include "support/MediaUrlOriginal.h"
#include "webserver/MediaUrl.h"

namespace tavrin::test {
namespace {

namespace fs = std::filesystem;

// Gives one string per text block of the memo. A blank line stays in the list as an empty string,
// so positions in the list follow the order on screen.
std::vector<std::string> MemoLines(const QPlainTextEdit& Memo) {
  std::vector<std::string> lines;
  for (QTextBlock block = Memo.document()->begin(); block.isValid(); block = block.next())
    lines.push_back(ToStdString(block.text()));
  return lines;
}

class WordPressWindowTest : public WindowTest {
protected:
  // The 2008 Naver layout, which the stand-in serves.
  void SetUp() override { WriteConfig("[Config]\nc_alertstart=0\nc_site=0\n"); }
  void TearDown() override {
    WindowTest::TearDown();
    ::unsetenv("TAVRIN_UPDATE_SERVER_BASE");
  }
  void ChooseWordPress() {
    auto& format = Control<QComboBox>("formatBox");
    ASSERT_EQ(format.count(), 4);
    EXPECT_EQ(ToStdString(format.itemText(0)), "태터툴즈 백업파일 (Textcube)");
    EXPECT_EQ(ToStdString(format.itemText(1)), "워드프레스 (WordPress WXR)");
    EXPECT_EQ(format.currentIndex(), 0);
    EXPECT_TRUE(Control<QWidget>("overwriteOrAddPanel").isEnabled());
    // The pictures' address is a WordPress export's choice only.
    EXPECT_FALSE(Control<QWidget>("mediaAddressBox").isEnabled());
    format.setCurrentIndex(1);
    // WordPress always adds: the overwrite-or-add choice is no choice there.
    EXPECT_FALSE(Control<QWidget>("overwriteOrAddPanel").isEnabled());
    EXPECT_TRUE(Control<QWidget>("mediaAddressBox").isEnabled());
  }
  // The finish panel's upload line, and the note of the pictures' address.
  std::string UploadLine() { return ToStdString(Control<QLabel>("importUrlLabel").text()); }
  std::string ReachNote() { return ToStdString(Control<QLabel>("reachNote").text()); }
  static constexpr std::string_view Upload =
      "워드프레스 관리자 화면의 도구 → 가져오기 → WordPress 에서 이 파일을 올리세요 ('폴더 열기'로 파일이 있는 폴더를 엽니다).";
};

TEST_F(WordPressWindowTest, WordPressChoiceWritesTheExportWithPicturesUnderTheOutsideAddress) {
  testsites::NaverSite site(testsites::MakeSampleBlog(testsites::SampleFlavour::Naver));
  site.SetEnvironment();
  testsites::MakerService maker;
  maker.SetEnvironment();
  maker.SetCheckIpAnswer("203.0.113.9\r\n");
  Open();
  auto& port = Control<QSpinBox>("portBox");
  // A port WordPress will not fetch from is said, not refused.
  port.setValue(8081);
  ChooseWordPress();
  Type("blogIdEdit", site.Blog().BlogId);
  StartBackup();
  ASSERT_TRUE(WaitForJobEnd());

  const fs::path file = BlogFolder() / ("naver_" + site.Blog().BlogId + ".wordpress.xml");
  const Wxr wxr = ReadWxr(ReadFile(file));
  ASSERT_TRUE(wxr.Ok) << wxr.Error;
  ASSERT_FALSE(wxr.OfType("attachment").empty());
  for (const auto* attachment : wxr.OfType("attachment"))
    EXPECT_TRUE(attachment->Field("wp:attachment_url").starts_with("http://203.0.113.9:8081/media/tavrin_sample/"));
  const auto problems = MemoLines(Control<QPlainTextEdit>("problemPane"));
  EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [](const std::string& Line) {
    return Line.starts_with("경고: ") && Line.find("포트 8081") != std::string::npos;
  }));
  EXPECT_FALSE(fs::exists(BlogFolder() / ("네이버블로그_" + site.Blog().BlogId + ".xml")));

  const auto log = MemoLines(Control<QPlainTextEdit>("logPane"));
  const auto step = [&](std::string_view Start) {
    return std::find_if(log.begin(), log.end(), [&](const std::string& Line) { return Line.starts_with(Start); });
  };
  ASSERT_NE(step("1. 웹서버를 시작하세요"), log.end());
  EXPECT_NE(step("1. ")->find("http://203.0.113.9:8081/media/"), std::string::npos);
  ASSERT_NE(step("2. "), log.end());
  EXPECT_NE(step("2. ")->find(file.string()), std::string::npos);
  ASSERT_NE(step("3. "), log.end());
  EXPECT_NE(step("3. ")->find("Download and import file attachments"), std::string::npos);
  EXPECT_LT(step("1. "), step("2. "));
  EXPECT_LT(step("2. "), step("3. "));

  // The panel gives the upload, not a URL of the file WordPress cannot take,
  // and the address WordPress fetches the pictures from, to copy.
  EXPECT_EQ(UploadLine(), Upload);
  EXPECT_TRUE(Control<QWidget>("finishPanel").isVisible());
  EXPECT_EQ(ReachNote(), "워드프레스가 그림을 받아 갈 주소: http://203.0.113.9:8081/media/ — 가져오기 전에 웹서버를 "
                         "시작하세요(위의 '웹서버시작'), 가져오는 동안 켜 두세요.");
  auto& copy = Control<QPushButton>("copyUrlButton");
  ASSERT_TRUE(copy.isEnabled());
  Click(copy);
  EXPECT_EQ(ToStdString(QGuiApplication::clipboard()->text()), "http://203.0.113.9:8081/media/");
}

// The pictures' address chosen on the input page, as --media-url chooses it:
// the site's own addresses, or a typed one where the media folder will be.
TEST_F(WordPressWindowTest, ThePicturesAddressChosenInTheWindowIsTheExportsAndThePanelSaysWhatToDo) {
  testsites::NaverSite site(testsites::MakeSampleBlog(testsites::SampleFlavour::Naver));
  site.SetEnvironment();
  // No outside address to be had: neither choice asks for one.
  ::setenv("TAVRIN_UPDATE_SERVER_BASE", UnreachableBaseUrl().c_str(), 1);
  struct Case {
    const char* Label;
    int Choice;
    std::string Typed;
    std::string AttachmentsStart;
    std::string Note;
    bool Copies;
  };
  const std::vector<Case> cases = {
      {"the site's own", 1, "", site.PictureUrl(testsites::BlogPicture{}), std::string(MediaUrlOriginalNote), false},
      // Typed with a slash too many, as the command line takes it.
      {"typed", 2, "https://media.example.org/blog//", "https://media.example.org/blog/media/tavrin_sample/",
       "워드프레스가 그림을 받아 갈 주소: https://media.example.org/blog/media/ — webroot/media 폴더를 이 주소에 올린 뒤 "
       "가져오세요.",
       true},
  };
  Open();
  ChooseWordPress();
  Type("blogIdEdit", site.Blog().BlogId);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    Control<QComboBox>("mediaAddressBox").setCurrentIndex(c.Choice);
    auto& typed = Control<QLineEdit>("mediaUrlEdit");
    EXPECT_EQ(typed.isEnabled(), !c.Typed.empty());
    typed.clear();
    if (!c.Typed.empty()) Type("mediaUrlEdit", c.Typed);
    boxes_.Shown.clear();
    StartBackup();
    ASSERT_TRUE(WaitForJobEnd());
    // Nothing was asked beyond the start's own question.
    EXPECT_EQ(boxes_.Shown.size(), 1u);
    const Wxr wxr = ReadWxr(ReadFile(BlogFolder() / ("naver_" + site.Blog().BlogId + ".wordpress.xml")));
    ASSERT_TRUE(wxr.Ok) << wxr.Error;
    ASSERT_FALSE(wxr.OfType("attachment").empty());
    for (const auto* attachment : wxr.OfType("attachment"))
      EXPECT_TRUE(attachment->Field("wp:attachment_url").starts_with(c.AttachmentsStart))
          << attachment->Field("wp:attachment_url");
    EXPECT_EQ(UploadLine(), Upload);
    EXPECT_EQ(ReachNote(), c.Note);
    EXPECT_EQ(Control<QPushButton>("copyUrlButton").isEnabled(), c.Copies);
    Click(Control<QWidget>("backOrStopCaption"));  // back to the input page
  }

  // A typed address left empty starts nothing and says so.
  Control<QComboBox>("mediaAddressBox").setCurrentIndex(2);
  Control<QLineEdit>("mediaUrlEdit").clear();
  boxes_.Shown.clear();
  Click(Control<QWidget>("startBackupButton"));
  EXPECT_FALSE(Running());
  EXPECT_EQ(boxes_.Shown, (std::vector<ShownBox>{{BoxKind::Error, "워드프레스가 그림을 받아 갈 주소를 입력하세요."}}));
}

TEST_F(WordPressWindowTest, WithoutAnOutsideAddressTheWindowAsksForTheSitesOwnAddresses) {
  testsites::NaverSite site(testsites::MakeSampleBlog(testsites::SampleFlavour::Naver));
  site.SetEnvironment();
  ::setenv("TAVRIN_UPDATE_SERVER_BASE", UnreachableBaseUrl().c_str(), 1);
  Open();
  ChooseWordPress();
  Type("blogIdEdit", site.Blog().BlogId);
  // No to the question starts nothing.
  boxes_.Answers = {true, false};
  Click(Control<QWidget>("startBackupButton"));
  EXPECT_FALSE(Running());
  ASSERT_EQ(boxes_.Shown.size(), 2u);
  EXPECT_EQ(boxes_.Shown[1].Text, std::string(MediaUrlOriginalQuestion));
  // Yes backs up with the pictures' own addresses.
  boxes_.Answers = {true, true};
  Click(Control<QWidget>("startBackupButton"));
  ASSERT_TRUE(WaitForJobEnd());
  const Wxr wxr = ReadWxr(ReadFile(BlogFolder() / ("naver_" + site.Blog().BlogId + ".wordpress.xml")));
  ASSERT_TRUE(wxr.Ok) << wxr.Error;
  ASSERT_FALSE(wxr.OfType("attachment").empty());
  for (const auto* attachment : wxr.OfType("attachment"))
    EXPECT_TRUE(attachment->Field("wp:attachment_url").starts_with(site.PictureUrl(testsites::BlogPicture{})));
}

}  // namespace
}  // namespace tavrin::test
