/*
 * Drives TMainWindow with mouse and key events and checks its controls, the message boxes it asked
 * for and the files it leaves. A test writes config.ini before Open, because the window takes its
 * settings from it at the start, then fills the inputs, queues answers in boxes_ and reads the
 * results. Run tests put a test site into the environment before Open, call StartBackup and wait
 * with WaitForJobEnd before they look at panes or files. GatedRunTest holds a job in the middle of
 * a picture download, so stopping, closing and scrolling can be tried while it runs.
 */
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWheelEvent>

#include <atomic>
#include <regex>
#include <thread>

#include "backup/JobLine.h"
#include "backup/UserSettings.h"
#include "frontend/SyncJobReceiver.h"
#include "sites/SiteTable.h"
#include "tests/gui/GatedPictureHost.h"
#include "tests/gui/WindowTest.h"
#include "tests/helpers/XmlCheck.h"
#include "formats/wordpress/WxrPartNames.h"
#include "testsites/NaverSite.h"
#include "testsites/DaumSite.h"
#include "testsites/MakerService.h"
#include "webserver/BackupWebServer.h"
#include "testsites/NaverNowSample.h"
#include "testsites/NaverNowSite.h"
#include "testsites/PictureFiles.h"
#include "testsites/SampleBlog.h"

namespace tavrin::test {
namespace {

namespace fs = std::filesystem;

// Compared character for character with the recorded box, so the CRLF between the two lines counts
// as well as the wording.
const char* const StartHint =
    "프로그램 변환이 정상적으로 되지 않는다면\r\n"
    "[기타메뉴]-[프로그램 업데이트 확인]을 실행하여 프로그램 버젼을 올리시기 바랍니다.";
// The line a run leaves at the end of the log. Tests look for it as the last line, and count it to
// see how many runs have ended: two runs leave it twice.
const char* const Ended = "작업이 종료되었습니다.";

// Gives one string per text block, so a long line that wraps in the pane is still one entry. An
// empty QTextDocument holds one empty block; without the early return an empty pane would come
// back as one empty line instead of no lines.
std::vector<std::string> Lines(const QPlainTextEdit& Memo) {
  std::vector<std::string> lines;
  if (Memo.document()->isEmpty()) return lines;
  for (QTextBlock block = Memo.document()->begin(); block.isValid(); block = block.next())
    lines.push_back(ToStdString(block.text()));
  return lines;
}

// Matches a whole line, not a part of one. Tests that know just a piece of the line use any_of
// with find or starts_with instead.
bool Contains(const std::vector<std::string>& Lines, std::string_view Text) {
  return std::find(Lines.begin(), Lines.end(), Text) != Lines.end();
}

// --- start ---

TEST_F(WindowTest, StartsWithoutConfigFile) {
  // A file left in temp from an earlier session; opening the window must remove it, which is
  // checked further down.
  fs::create_directories(home_.Path() / "temp");
  WriteFile(home_.Path() / "temp" / "left.jpg", "x");
  // The hint comes at the end of the window's creation, before the window shows.
  int windowsInView = -1;
  std::string captionAtHint;
  // The count stays -1 if no box is shown. The hook sets it to 0 and adds 1 for each main window
  // that is visible, so the expected 0 proves two things: the hint came, and the window was not
  // yet in view.
  boxes_.OnShow = [&](const ShownBox&) {
    windowsInView = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* main = qobject_cast<TMainWindow*>(widget)) {
        windowsInView += main->isVisible();
        captionAtHint = ToStdString(main->windowTitle());
      }
  };
  TMainWindow& window = Open();
  // The hook refers to locals of this test, while boxes_ lives on after them. It is taken away so
  // that a later box cannot write to variables that are gone.
  boxes_.OnShow = nullptr;

  EXPECT_EQ(boxes_.Shown, (std::vector<ShownBox>{{BoxKind::Information, StartHint}}));
  EXPECT_EQ(windowsInView, 0);
  EXPECT_EQ(captionAtHint, "Tavrin 블로그 백업,변환,이사 (버젼:1.0.5.0)") << "the caption is set before the hint";
  EXPECT_TRUE(Control<QCheckBox>("withPicturesBox").isChecked());
  EXPECT_FALSE(Control<QCheckBox>("datePostsTodayBox").isChecked());
  EXPECT_FALSE(fs::exists(home_.Path() / "temp" / "left.jpg"));
  EXPECT_TRUE(fs::is_directory(BlogFolder()));
  // This is a start without a settings file, and the defaults stay in memory until the window is
  // closed.
  EXPECT_FALSE(fs::exists(home_.Path() / "config.ini")) << "loading creates nothing";

  // Caption, size and the initial state of every control.
  EXPECT_EQ(ToStdString(window.windowTitle()), "Tavrin 블로그 백업,변환,이사 (버젼:1.0.5.0)");
  EXPECT_EQ(window.width(), 700);
  EXPECT_EQ(window.height(), 576);  // with the rows of the pictures' address and the login cookies file
  EXPECT_EQ(Control<QStackedWidget>("pages").currentWidget(), &Control<QWidget>("inputPage"));
  EXPECT_TRUE(Control<QRadioButton>("overwriteButton").isChecked());
  EXPECT_FALSE(Control<QRadioButton>("addButton").isChecked());
  for (const char* edit : {"blogTitleEdit", "blogDescriptionEdit", "blogIdEdit", "categoryEdit"}) EXPECT_EQ(Control<QLineEdit>(edit).text(), "") << edit;
  EXPECT_EQ(Control<QSpinBox>("portBox").value(), 8080);
  EXPECT_EQ(Control<QSpinBox>("maxCountBox").value(), 0);
  const struct {
    const char* Name;
    const char* Text;
  } captions[] = {{"statusLabel", "........."},          {"backOrStopCaption", "처음으로"},
                  {"serverCaption", "웹서버시작"},        {"portCaption", "서버포트"},
                  {"siteHintLink", "설명"},              {"backupKindNote", "만들 태터툴즈 백업파일 형태를 선택하세요. "}};
  for (const auto& c : captions) EXPECT_EQ(ToStdString(Control<QLabel>(c.Name).text()), c.Text) << c.Name;
  EXPECT_EQ(ToStdString(Control<QPushButton>("startBackupButton").text()), "백업 시작하기");
  EXPECT_EQ(ToStdString(Control<QToolButton>("moreMenuButton").text()), "기타 메뉴");
  EXPECT_EQ(ToStdString(Control<QLabel>("bannerPicture").toolTip()), "웹사이트, 메뉴얼, 사용방법 안내");
  for (const QToolBar* bar : window.findChildren<QToolBar*>()) EXPECT_FALSE(bar->isVisible()) << "no tool bar shows";

  auto& sites = Control<QComboBox>("siteBox");
  // An ASSERT, because the loop below uses the row number as an index into Sites(); with more rows
  // than sites it would read past the end.
  ASSERT_EQ(static_cast<size_t>(sites.count()), Sites().size());
  for (int i = 0; i < sites.count(); ++i) EXPECT_EQ(ToStdString(sites.itemText(i)), Sites()[static_cast<size_t>(i)].Caption);
  // A new user starts on the site as it is today.
  EXPECT_EQ(ToStdString(sites.currentText()), "네이버블로그(현재)");
  EXPECT_EQ(Control<QLineEdit>("blogIdEdit").text(), "");
  EXPECT_EQ(ToStdString(Control<QLabel>("siteNote").text()),
            "네이버블로그·다음블로그: 2008년의 옛 화면을 읽습니다 (다음블로그는 닫힌 서비스)");
}

// A screen reader names each input by the caption the user sees beside it.
TEST_F(WindowTest, EveryInputIsReadOutByItsKoreanCaption) {
  WriteConfig("[Config]\nc_alertstart=0\n");
  Open();
  const struct {
    const char* Name;
    const char* Caption;
  } inputs[] = {
      {"overwriteButton", "블로그에 덮어 씌움(기존 내용 삭제됨, 복원효과)"},
      {"addButton", "블로그에 추가(기존내용 삭제없이 추가)"},
      {"siteBox", "사이트 선택"},
      {"formatBox", "백업 형식"},
      {"mediaAddressBox", "그림 주소 (워드프레스)"},
      {"mediaUrlEdit", "그림 주소 (워드프레스) 직접 입력"},
      {"blogIdEdit", "블로그 아이디"},
      {"blogTitleEdit", "블로그 제목"},
      {"blogDescriptionEdit", "블로그 설명"},
      {"categoryEdit", "특정카테고리만 백업"},
      {"withPicturesBox", "첨부이미지도 묶어서 같이 백업"},
      {"withVideosBox", "네이버 동영상도 파일로 백업"},
      {"withCommentsBox", "댓글도 같이 백업 (네이버블로그(현재))"},
      {"loginCookiesEdit", "로그인 쿠키 파일"},
      {"datePostsTodayBox", "모든 글 백업한 오늘 날짜로 셋팅"},
      {"maxCountBox", "최대받을 갯수 (0 이면 끝까지 찾고 백업)"},
      {"outputPathEdit", "저장 위치"},
      {"fetchAgainBox", "처음부터 다시 받기"},
      {"portBox", "서버포트"},
  };
  for (const auto& input : inputs)
    EXPECT_EQ(ToStdString(Control<QWidget>(input.Name).accessibleName()), input.Caption) << input.Name;
  // None is left out of the table.
  size_t named = 0;
  // findChildren goes through the whole widget tree, hidden pages included, so this second pass
  // finds inputs that have no row in the table above. The five casts name the kinds of widget that
  // count as inputs; a new kind would have to be added here to be noticed.
  for (const QWidget* widget : window_->findChildren<QWidget*>())
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget) ||
        qobject_cast<const QSpinBox*>(widget) || qobject_cast<const QCheckBox*>(widget) ||
        qobject_cast<const QRadioButton*>(widget)) {
      // A spin box's own line edit is read out with its box.
      if (qobject_cast<const QSpinBox*>(widget->parentWidget())) continue;
      ++named;
      EXPECT_FALSE(widget->accessibleName().isEmpty()) << ToStdString(widget->objectName());
    }
  // The table has 19 rows. A twentieth input makes named 20 and fails here until it gets its own
  // row with the caption that stands beside it.
  EXPECT_EQ(named, std::size(inputs));
}

TEST_F(WindowTest, TheLastSiteAndBlogIdComeBackAndAreSavedAfterTheFiveKeys) {
  // The number is a row of the site list. A number past the end, 9, falls back to row 0, while
  // text that is no number, x, is treated like a missing key and gives the default, the site as it
  // is today.
  const struct {
    const char* Config;
    const char* Site;
    const char* BlogId;
  } cases[] = {
      {"[Config]\nc_alertstart=0\nc_site=1\nc_blogid=daumblog\n", "다음블로그", "daumblog"},
      {"[Config]\nc_alertstart=0\nc_site=0\n", "네이버블로그", ""},
      {"[Config]\nc_alertstart=0\nc_site=9\n", "네이버블로그", ""},  // no such site: the list's first
      {"[Config]\nc_alertstart=0\nc_site=x\n", "네이버블로그(현재)", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Config);
    WriteConfig(c.Config);
    Open();
    EXPECT_EQ(ToStdString(Control<QComboBox>("siteBox").currentText()), c.Site);
    EXPECT_EQ(ToStdString(Control<QLineEdit>("blogIdEdit").text()), c.BlogId);
    // The old window goes before the next round writes its config, so each case is read by a
    // window that starts afresh.
    window_.reset();
  }
  WriteConfig("[Config]\nc_alertstart=0\n");
  Open();
  Control<QComboBox>("siteBox").setCurrentIndex(1);
  // No run is started here, so the address with its blanks is still in the field when the window
  // closes. Saving must reduce it to the bare id: c_blogid=writer.
  Type("blogIdEdit", " https://blog.daum.net/writer ");
  boxes_.Answers = {true};
  window_->close();
  window_.reset();
  // c_alertstart was already in the file and keeps its place at the front; the keys that were
  // missing follow it in a fixed order. The LF line ends written by the test come back as CRLF.
  EXPECT_EQ(ReadFile(home_.Path() / "config.ini"),
            "[Config]\r\nc_alertstart=0\r\nc_deletefilecancel=1\r\nc_postdatefixtoday=0\r\nc_withimage=1\r\nc_withcomment=1\r\nc_site=1\r\n"
            "c_blogid=writer\r\n");
}

TEST_F(WindowTest, TickingDoNotShowAgainOnTheHintStopsItFromTheNextStart) {
  // There is no config.ini yet, so the hint will show; this is the answer for its check box,
  // separate from the yes or no answers in Answers.
  boxes_.ChoiceAnswers = {true};
  Open();
  EXPECT_EQ(boxes_.Shown.size(), 1u);
  EXPECT_EQ(boxes_.Choices, std::vector<std::string>{"다시 보지 않기"});
  boxes_.Answers = {true};
  window_->close();
  window_.reset();
  // The tick has to reach the file as a 0, since the second Open builds a new window that reads
  // the setting from there.
  EXPECT_NE(ReadFile(home_.Path() / "config.ini").find("c_alertstart=0\r\n"), std::string::npos);
  boxes_.Shown.clear();
  Open();
  EXPECT_TRUE(boxes_.Shown.empty()) << "no hint any more";
}

TEST_F(WindowTest, StartsFromConfigFile) {
  // Numbers other than 0 mean on: c_alertstart=2 shows the hint and c_postdatefixtoday=-1 ticks
  // its box. Text that is no number, such as yes, leaves the default, here on for pictures. Keys
  // under another section do not count, so the last case shows the three defaults: hint on,
  // pictures on, today off.
  const struct {
    const char* Config;
    bool Hint, Pictures, Today;
  } cases[] = {
      {"[Config]\nc_alertstart=0\nc_postdatefixtoday=1\nc_withimage=0\n", false, false, true},
      {"[Config]\nc_alertstart=2\nc_postdatefixtoday=-1\nc_withimage=yes\n", true, true, true},
      {"[Other]\nc_alertstart=0\n", true, true, false},
  };
  for (const auto& c : cases) {
    WriteConfig(c.Config);
    // Each round opens a window of its own, and a hint recorded in an earlier round would
    // otherwise be taken for this one's.
    boxes_.Shown.clear();
    Open();
    EXPECT_EQ(!boxes_.Shown.empty(), c.Hint) << c.Config;
    EXPECT_EQ(Control<QCheckBox>("withPicturesBox").isChecked(), c.Pictures) << c.Config;
    EXPECT_EQ(Control<QCheckBox>("datePostsTodayBox").isChecked(), c.Today) << c.Config;
    window_.reset();
  }
}

TEST_F(WindowTest, CaptionIsEmptyBetweenColonAndParenthesisForAFileWithoutVersion) {
  // The version in the caption is read from the program file whose path is given to Open. A short
  // shell script carries none, so the place after the colon must stay empty.
  WriteFile(home_.Path() / "plain-program", "#!/bin/sh\n");
  TMainWindow& window = Open((home_.Path() / "plain-program").string());
  EXPECT_EQ(ToStdString(window.windowTitle()), "Tavrin 블로그 백업,변환,이사 (버젼:)");
}

// --- the start button ---

TEST_F(WindowTest, EmptyBlogIdIsRefusedWithFocusInTheField) {
  WriteConfig("[Config]\nc_alertstart=0\n");
  TMainWindow& window = Open();
  // QApplication::focusWidget() gives null while no window of the program is active, so the focus
  // check below needs an active window first.
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // The focus starts in another field; finding it in blogIdEdit afterwards shows that the refusal
  // moved it there.
  Control<QWidget>("blogTitleEdit").setFocus();
  Click(Control<QWidget>("startBackupButton"));
  EXPECT_EQ(boxes_.Shown, (std::vector<ShownBox>{{BoxKind::Error, "블로그아이디를 입력해야 합니다."}}));
  EXPECT_EQ(QApplication::focusWidget(), &Control<QWidget>("blogIdEdit"));
  EXPECT_FALSE(Running());
  EXPECT_EQ(Control<QStackedWidget>("pages").currentIndex(), 0);
}

TEST_F(WindowTest, PastedAddressBecomesTheIdAndAnIdNoBlogHasIsRefused) {
  WriteConfig("[Config]\nc_alertstart=0\n");
  Open();
  struct Case {
    const char* Typed;
    std::vector<ShownBox> Boxes;
    const char* FieldAfter;
  };
  // FieldAfter is what the field holds once the button was pressed. An address is replaced by its
  // id even though the question is then answered with No; text that is refused, blanks included,
  // stays as typed so the user can correct it.
  const Case cases[] = {
      {"  https://m.blog.naver.com/someone  ",
       {{BoxKind::Confirm, "사이트: 네이버블로그(현재)\r\n블로그 아이디: someone\r\n카테고리: (전체)\r\n\r\n"
                           "입력내용이 모두 맞습니까? 계속 진행할까요?"}},
       "someone"},
      {"some one",
       {{BoxKind::Error, "블로그 아이디에는 영문자, 숫자, -, _ 만 쓸 수 있습니다: some one (블로그 주소 "
                         "https://blog.naver.com/아이디 의 아이디 부분이나 주소 전체를 입력하세요.)"}},
       "some one"},
      {"   ", {{BoxKind::Error, "블로그아이디를 입력해야 합니다."}}, "   "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    boxes_.Shown.clear();
    Control<QLineEdit>("blogIdEdit").setText(QString::fromUtf8(c.Typed));
    // Queued in each round, though just the first case gets as far as the question. The clear
    // after the click removes an answer nobody took, so it cannot reach a later round.
    boxes_.Answers.push_back(false);
    Click(Control<QWidget>("startBackupButton"));
    boxes_.Answers.clear();
    EXPECT_EQ(boxes_.Shown, c.Boxes);
    EXPECT_EQ(ToStdString(Control<QLineEdit>("blogIdEdit").text()), c.FieldAfter);
    EXPECT_FALSE(Running());
  }
}

TEST_F(WindowTest, NoToTheConfirmationStartsNothing) {
  WriteConfig("[Config]\nc_alertstart=0\n");
  Open();
  Type("blogIdEdit", "someone");
  boxes_.Answers.push_back(false);
  Click(Control<QWidget>("startBackupButton"));
  EXPECT_EQ(boxes_.Shown, (std::vector<ShownBox>{{BoxKind::Confirm, "사이트: 네이버블로그(현재)\r\n블로그 아이디: someone\r\n"
                                                                     "카테고리: (전체)\r\n\r\n입력내용이 모두 맞습니까? 계속 진행할까요?"}}));
  EXPECT_FALSE(Running());
  // The window has to look as it did before the click: input page in view and the strip still
  // offering the way back, not the stop.
  EXPECT_EQ(Control<QStackedWidget>("pages").currentIndex(), 0);
  EXPECT_EQ(ToStdString(Control<QLabel>("backOrStopCaption").text()), "처음으로");
}

TEST_F(WindowTest, EnterInTheBlogIdFieldAsksAsTheButtonDoesRepeatingSiteIdAndCategory) {
  WriteConfig("[Config]\nc_alertstart=0\nc_site=1\n");
  Open();
  Type("blogIdEdit", "writer");
  Type("categoryEdit", "여행 일기");
  boxes_.Answers.push_back(false);
  QTest::keyClick(&Control<QWidget>("blogIdEdit"), Qt::Key_Return);
  // The category typed above takes the place of the word in brackets that the question shows for
  // an empty field, and the site name follows the saved c_site=1.
  EXPECT_EQ(boxes_.Shown, (std::vector<ShownBox>{{BoxKind::Confirm, "사이트: 다음블로그\r\n블로그 아이디: writer\r\n"
                                                                     "카테고리: 여행 일기\r\n\r\n입력내용이 모두 맞습니까? 계속 진행할까요?"}}));
  EXPECT_FALSE(Running());
}

// --- whole runs against the stand-in sites ---

class BackupRunTest : public WindowTest {
protected:
  // The stand-ins here are of the 2008 layouts: the saved choice picks Naver 2008.
  void SetUp() override { WriteConfig("[Config]\nc_alertstart=0\nc_site=0\n"); }
};

TEST_F(BackupRunTest, WholeBackupOfTheSampleBlogFillsStatusLogAndProblems) {
  testsites::NaverSite site(testsites::MakeSampleBlog(testsites::SampleFlavour::Naver));
  site.SetEnvironment();
  Open();
  Type("blogIdEdit", site.Blog().BlogId);
  // Markup characters and quotes are typed on purpose: they must come back unchanged after the
  // file has been parsed, which fails if they are written without escaping.
  Type("blogTitleEdit", "예제 <블로그> & 제목");
  Type("blogDescriptionEdit", "설명 \"따옴표\"");
  StartBackup();
  EXPECT_EQ(Control<QStackedWidget>("pages").currentWidget(), &Control<QWidget>("progressPage"));
  EXPECT_EQ(ToStdString(Control<QLabel>("backOrStopCaption").text()), "중지하기");
  ASSERT_TRUE(WaitForJobEnd());
  EXPECT_EQ(ToStdString(Control<QLabel>("backOrStopCaption").text()), "처음으로");
  EXPECT_EQ(Control<QStackedWidget>("pages").currentIndex(), 1) << "the progress page stays in view";

  // The file name is made of the site's caption, an underscore and the blog id.
  const fs::path file = BlogFolder() / ("네이버블로그_" + site.Blog().BlogId + ".xml");
  ASSERT_TRUE(fs::exists(file));
  const XmlResult xml = ParseXml(ReadFile(file));
  ASSERT_TRUE(xml.Ok) << xml.Error;
  int posts = 0, attachments = 0;
  std::string title, description, migrational;
  // Counts posts and attachments by adding the result of each comparison, 0 or 1. The empty()
  // guards keep the first title and description that hold text, so the blog's own must stand
  // before those of its posts for the checks below to pass.
  for (const auto& element : xml.Elements) {
    posts += element.Name == "post";
    attachments += element.Name == "attachment";
    if (element.Name == "title" && title.empty()) title = element.Text;
    if (element.Name == "description" && description.empty()) description = element.Text;
    if (element.Name == "blog")
      for (const auto& [name, value] : element.Attributes)
        if (name == "migrational") migrational = value;
  }
  EXPECT_EQ(title, "예제 <블로그> & 제목");
  EXPECT_EQ(description, "설명 \"따옴표\"");
  // The radio button for overwriting is the one set at the start and gives False here; the
  // parameters test below picks the other one and expects True.
  EXPECT_EQ(migrational, "False");
  EXPECT_GT(posts, 0);
  EXPECT_GT(attachments, 0);

  const auto log = Lines(Control<QPlainTextEdit>("logPane"));
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), Ended);
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& Line) {
    return Line.find("완료하였습니다.") != std::string::npos;
  }));
  // The job read the finished file back; its verdict stands in the log.
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& Line) {
    return Line.starts_with("검사 결과: ");
  }));
  const auto problems = Lines(Control<QPlainTextEdit>("problemPane"));
  EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [](const std::string& Line) {
    return Line.find("다운로드 실패.") != std::string::npos;
  })) << "the sample blog has a picture that always answers 404";
  EXPECT_NE(ToStdString(Control<QLabel>("statusLabel").text()).find("글을 진행하였습니다."), std::string::npos);

  // "처음으로" now goes back to the input page.
  Click(Control<QWidget>("backOrStopCaption"));
  // The same strip control that stops a running job leads back to the input page once the job has
  // ended, so tests click it only after WaitForJobEnd when they want another run.
  EXPECT_EQ(Control<QStackedWidget>("pages").currentIndex(), 0);
}

// Six Naver posts over two categories, one picture each.
testsites::BlogDescription SixPostBlog() {
  testsites::BlogDescription blog;
  blog.BlogId = "params";
  blog.Categories = {{"1", "여행", ""}, {"2", "요리", ""}};
  for (int i = 1; i <= 6; ++i) {
    testsites::BlogPost post;
    post.Id = std::to_string(100 + i);
    post.Title = "글 " + std::to_string(i);
    // Odd posts go to the first category and even ones to the second: 1, 3, 5 and 2, 4, 6.
    post.CategoryId = i % 2 ? "1" : "2";
    // The number is put behind a 1, giving 2008/03/11 to 2008/03/16. This works while i has one
    // digit; more than nine posts would need another way to build the day.
    post.DateText = "2008/03/1" + std::to_string(i);
    post.Body = "<p>본문 " + std::to_string(i) + "</p>{{picture 0}}";
    testsites::BlogPicture picture;
    picture.Path = "/blogfiles1/p" + std::to_string(i) + ".png";
    picture.Data = testsites::MakePng(10, 10);
    post.Pictures.push_back(picture);
    blog.Posts.push_back(post);
  }
  return blog;
}

TEST_F(BackupRunTest, InputControlsBecomeTheJobsParameters) {
  testsites::NaverSite site(SixPostBlog());
  site.SetEnvironment();
  Open();
  Tick("addButton");
  Type("blogIdEdit", "params");
  Type("categoryEdit", "여행");
  // The box is ticked at the start, so one click turns it off. The next line works the other way
  // round, as that box starts empty.
  Tick("withPicturesBox");  // no pictures
  Tick("datePostsTodayBox");  // every post dated today
  auto& count = Control<QSpinBox>("maxCountBox");
  // The 0 in the box is selected first, so the typed 2 replaces it instead of being joined to it.
  count.selectAll();
  QTest::keyClicks(&count, "2");
  StartBackup();
  ASSERT_TRUE(WaitForJobEnd());

  const XmlResult xml = ParseXml(ReadFile(BlogFolder() / "네이버블로그_params.xml"));
  ASSERT_TRUE(xml.Ok) << xml.Error;
  int posts = 0, attachments = 0, categories = 0;
  std::string migrational;
  std::vector<long> published;
  for (const auto& element : xml.Elements) {
    posts += element.Name == "post";
    attachments += element.Name == "attachment";
    categories += element.Name == "category";
    if (element.Name == "published") published.push_back(std::stol(element.Text));
    if (element.Name == "blog")
      for (const auto& [name, value] : element.Attributes)
        if (name == "migrational") migrational = value;
  }
  EXPECT_EQ(migrational, "True");
  // The chosen category holds three posts, 1, 3 and 5, so a result of 2 comes from the limit. With
  // the category ignored the limit would hide it, which is why the blog has more posts than
  // either.
  EXPECT_EQ(posts, 2) << "at most the number in maxCountBox";
  EXPECT_EQ(attachments, 0);
  const long now = static_cast<long>(std::time(nullptr));
  ASSERT_FALSE(published.empty());
  // Compares seconds since 1970. A day of tolerance allows for a stamp taken at some other hour of
  // today, while the posts' own dates in 2008 are years away.
  for (long when : published) EXPECT_LT(std::labs(when - now), 24 * 3600) << "dated today";
  // Fails once for each picture that was asked for, naming it. No attachments in the file would
  // not be enough: the pictures must not be fetched at all.
  for (const auto& target : site.Log().Targets(testsites::NaverSite::PictureHostName))
    ADD_FAILURE() << "picture fetched without pictures wanted: " << target;
  EXPECT_GE(categories, 1);
}

TEST_F(BackupRunTest, FormatChoiceWritesAMarkdownFolderForTheChosenGenerator) {
  testsites::NaverSite site(SixPostBlog());
  site.SetEnvironment();
  Open();
  auto& formats = Control<QComboBox>("formatBox");
  ASSERT_EQ(formats.count(), 4);
  EXPECT_EQ(formats.currentIndex(), 0);
  EXPECT_TRUE(Control<QWidget>("overwriteOrAddPanel").isEnabled());
  // The list starts at row 0 and has four rows, so three presses of Down reach the last one. The
  // text is asserted afterwards, so a changed order fails here and not later in the files.
  formats.setFocus();
  QTest::keyClick(&formats, Qt::Key_Down);
  QTest::keyClick(&formats, Qt::Key_Down);
  QTest::keyClick(&formats, Qt::Key_Down);
  ASSERT_EQ(ToStdString(formats.currentText()), "Markdown 폴더 (Jekyll)");
  EXPECT_FALSE(Control<QWidget>("overwriteOrAddPanel").isEnabled()) << "a static site has no blog to add to";
  Tick("addButton");
  Type("blogIdEdit", "params");
  StartBackup();
  ASSERT_TRUE(WaitForJobEnd());

  // The Markdown output does not go into the blog folder: the path climbs two levels from it and
  // enters a markdown folder, where the name joins the site, the blog id and the generator.
  const std::filesystem::path folder = BlogFolder().parent_path().parent_path() / "markdown" / "naver_params-jekyll";
  ASSERT_TRUE(std::filesystem::is_directory(folder / "_posts"));
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "_config.yml"));
  int posts = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder / "_posts")) posts += entry.path().extension() == ".md";
  EXPECT_EQ(posts, 6);
  // Choosing the folder format replaces the XML file; it does not add to it.
  EXPECT_FALSE(std::filesystem::exists(BlogFolder() / "네이버블로그_params.xml"));
}

TEST_F(BackupRunTest, AWordPressExportOverTheUploadSizeIsNamedPartByPartWithItsOrder) {
  // Posts of 400 KB each: six of them are over the 1.9 MB a part takes.
  testsites::BlogDescription blog = SixPostBlog();
  // One paragraph is 70 bytes in UTF-8, so 6000 of them add 420,000 bytes to a post and 2,520,000
  // to the blog. That needs at least two parts, however the posts are shared out.
  for (auto& post : blog.Posts)
    for (int i = 0; i < 6000; ++i) post.Body += "<p>긴 글의 한 줄입니다. 사진과 함께 남겨 둡니다.</p>";
  testsites::NaverSite site(blog);
  site.SetEnvironment();
  testsites::MakerService maker;
  maker.SetEnvironment();
  maker.SetCheckIpAnswer("203.0.113.5\r\n");
  Open();
  auto& formats = Control<QComboBox>("formatBox");
  formats.setFocus();
  QTest::keyClick(&formats, Qt::Key_Down);
  ASSERT_EQ(ToStdString(formats.currentText()), "워드프레스 (WordPress WXR)");
  Type("blogIdEdit", "params");
  StartBackup();
  ASSERT_TRUE(WaitForJobEnd());

  const std::string whole = (BlogFolder() / "naver_params.wordpress.xml").string();
  // The parts are looked up from the name the undivided file would have had. The log is printed if
  // there are fewer than two, since it is the best sign of what the job did instead.
  const std::vector<std::string> parts = FindWxrParts(whole);
  ASSERT_GE(parts.size(), 2u) << ::testing::PrintToString(Lines(Control<QPlainTextEdit>("logPane")));
  // When the export is split, the undivided file must not stand beside its parts, or the user
  // could import the posts twice.
  EXPECT_FALSE(fs::exists(whole));
  EXPECT_TRUE(Control<QWidget>("finishPanel").isVisible());
  EXPECT_EQ(ToStdString(Control<QLabel>("backupPathLabel").text()), "백업파일: " + parts.front());
  auto& note = Control<QLabel>("partsNote");
  EXPECT_TRUE(note.isVisible());
  const std::string first = fs::path(parts.front()).filename().string();
  const std::string last = fs::path(parts.back()).filename().string();
  EXPECT_EQ(ToStdString(note.text()),
            "워드프레스 파일을 " + std::to_string(parts.size()) + "개로 나누었습니다 (" + first + " 부터 " + last +
                " 까지). 001 부터 차례대로 하나씩, 앞 파일을 다 가져온 뒤 다음 파일을 가져오세요.");
  // The log names every part, in order, with the command that imports it.
  const auto log = Lines(Control<QPlainTextEdit>("logPane"));
  // Each counter moves on when the line for the next expected part turns up, so it checks order as
  // well as presence. With two parts logged in reverse, named would stop at 1 and not reach
  // parts.size().
  size_t named = 0, commands = 0;
  for (const auto& line : log) {
    if (named < parts.size() && line == "   " + parts[named]) ++named;
    if (commands < parts.size() && line == "   wp import '" + fs::path(parts[commands]).filename().string() + "' --authors=create")
      ++commands;
  }
  EXPECT_EQ(named, parts.size()) << ::testing::PrintToString(log);
  EXPECT_EQ(commands, parts.size());
  EXPECT_NE(std::find(log.begin(), log.end(), "검사 결과: 모두 가져올 수 있습니다."), log.end());
  // However long the names, the page keeps to the window.
  EXPECT_LE(Control<QWidget>("progressPage").width(), window_->width());
}

TEST_F(BackupRunTest, ReplacingALargerBackupIsAskedAndTheSaveLocationTakesARunElsewhere) {
  testsites::NaverSite site(SixPostBlog());
  site.SetEnvironment();
  Open();
  Type("blogIdEdit", "params");
  StartBackup();
  ASSERT_TRUE(WaitForJobEnd());
  const fs::path usual = BlogFolder() / "네이버블로그_params.xml";
  // The six-post file as the first run left it. It is compared again after the refused replacement
  // and after the run to another place; neither may change a byte of it.
  const std::string full = ReadFile(usual);
  Click(Control<QWidget>("backOrStopCaption"));

  auto& count = Control<QSpinBox>("maxCountBox");
  count.selectAll();
  QTest::keyClicks(&count, "2");
  boxes_.Shown.clear();
  // Answers are taken in the order the questions come. The second question is asked by the job
  // near its end, so it is answered while WaitForJobEnd is waiting.
  boxes_.Answers = {true, false};  // start: yes; replace the larger backup: no
  Click(Control<QWidget>("startBackupButton"));
  ASSERT_TRUE(WaitForJobEnd());
  // Has to be an ASSERT, as the next check reads the second box by its index.
  ASSERT_EQ(boxes_.Shown.size(), 2u);
  EXPECT_EQ(boxes_.Shown[1], (ShownBox{BoxKind::Confirm,
                                       "이미 있는 백업파일에는 글이 6개 있고, 이번 백업에는 2개 있습니다.\r\n" + usual.string() +
                                           "\r\n\r\n이번 백업으로 바꿀까요? (아니오: 이미 있는 백업파일을 그대로 둡니다)"}));
  EXPECT_EQ(ReadFile(usual), full);
  const auto problems = Lines(Control<QPlainTextEdit>("problemPane"));
  EXPECT_NE(std::find(problems.begin(), problems.end(),
                      "이미 있는 백업파일을 그대로 두고 이번 백업은 버렸습니다: " + usual.string()),
            problems.end());
  Click(Control<QWidget>("backOrStopCaption"));

  const fs::path elsewhere = home_.Path() / "two.xml";
  Type("outputPathEdit", elsewhere.string());
  boxes_.Shown.clear();
  StartBackup();
  ASSERT_TRUE(WaitForJobEnd());
  // The one box is the question at the start. The place is new, so there is no older backup to
  // compare with and no second question.
  EXPECT_EQ(boxes_.Shown.size(), 1u) << "nothing to replace there";
  const XmlResult xml = ParseXml(ReadFile(elsewhere));
  ASSERT_TRUE(xml.Ok) << xml.Error;
  // maxCountBox still holds the 2 typed for the run before, so this file gets two posts as well.
  EXPECT_EQ(std::count_if(xml.Elements.begin(), xml.Elements.end(),
                          [](const XmlElement& Element) { return Element.Name == "post"; }),
            2);
  EXPECT_EQ(ReadFile(usual), full);
}

TEST_F(BackupRunTest, FinishedRunShowsWhereTheFileIsAndOnceServedTheURLToGiveTheTargetBlog) {
  testsites::NaverSite site(SixPostBlog());
  site.SetEnvironment();
  testsites::MakerService maker;
  maker.SetEnvironment();
  maker.SetCheckIpAnswer("203.0.113.5\r\n");
  Open();
  std::vector<std::string> opened;
  // Replaces the action behind the button, so the click records the folder and no file manager
  // opens. It is set after Open because it belongs to the window.
  window_->OpenFolder = [&](const std::string& Folder) { opened.push_back(Folder); };
  EXPECT_FALSE(Control<QWidget>("finishPanel").isVisibleTo(window_.get())) << "nothing made yet";
  Type("blogIdEdit", "params");
  StartBackup();
  ASSERT_TRUE(WaitForJobEnd());

  const fs::path file = BlogFolder() / "네이버블로그_params.xml";
  auto& bar = Control<QProgressBar>("progressBar");
  // Six posts make the whole of the bar, and it must be full at the end. The 6 pictures in the
  // label below come from the one picture in each post.
  EXPECT_EQ(bar.maximum(), 6);
  EXPECT_EQ(bar.value(), 6);
  EXPECT_TRUE(ToStdString(Control<QLabel>("timesLabel").text()).starts_with("그림 6개, 지난 시간 "))
      << ToStdString(Control<QLabel>("timesLabel").text());
  EXPECT_TRUE(Control<QWidget>("finishPanel").isVisible());
  EXPECT_EQ(ToStdString(Control<QLabel>("backupPathLabel").text()), "백업파일: " + file.string());
  Click(Control<QPushButton>("openFolderButton"));
  EXPECT_EQ(opened, std::vector<std::string>{file.parent_path().string()});
  // Before the server runs there is no address to give, so the label explains what to do and the
  // copy button stays off.
  EXPECT_EQ(ToStdString(Control<QLabel>("importUrlLabel").text()),
            "웹서버를 시작하면(위의 '웹서버시작') 가져올 블로그에 줄 주소가 여기에 나옵니다.");
  EXPECT_FALSE(Control<QPushButton>("copyUrlButton").isEnabled());

  auto& port = Control<QSpinBox>("portBox");
  port.selectAll();
  // Port 0 lets the system pick a free port, so the test does not clash with a server already
  // running on the machine.
  QTest::keyClicks(&port, "0");
  boxes_.Shown.clear();
  Click(Control<QWidget>("serverPicture"));
  EXPECT_EQ(boxes_.Shown, (std::vector<ShownBox>{{BoxKind::Information, "시작되었습니다."}}));
  ASSERT_TRUE(window_->WebServer().Active());
  // The port is read back from the running server, since the box holds 0. The file name in the URL
  // is percent-encoded UTF-8: its first syllable, three bytes, becomes %EB%84%A4.
  const std::string served = std::to_string(window_->WebServer().Port());
  const std::string url = "http://203.0.113.5:" + served +
                          "/blog/%EB%84%A4%EC%9D%B4%EB%B2%84%EB%B8%94%EB%A1%9C%EA%B7%B8_params.xml";
  // The public address is asked from the service and arrives some time after the server has
  // started. The copy button being enabled is the sign that the label now holds the URL.
  ASSERT_TRUE(WaitUntil([&] { return Control<QPushButton>("copyUrlButton").isEnabled(); })) << "the address never came";
  EXPECT_EQ(ToStdString(Control<QLabel>("importUrlLabel").text()), url + "\n(네이버블로그_params.xml)");
  // However long the path and the URL, the page keeps to the window and its buttons stay whole.
  EXPECT_LE(Control<QWidget>("progressPage").width(), window_->width());
  for (const char* button : {"openFolderButton", "copyUrlButton"}) {
    auto& widget = Control<QWidget>(button);
    // Maps the button's right edge into the window's coordinates; an x beyond the window's width
    // would mean that it is cut off.
    EXPECT_LE(widget.mapTo(window_.get(), QPoint(widget.width(), 0)).x(), window_->width()) << button;
  }
  EXPECT_EQ(ToStdString(Control<QLabel>("reachNote").text()),
            "가져올 블로그가 이 PC의 포트 " + served +
                " 에 접속할 수 있어야 합니다(공유기를 쓰면 그 포트를 이 PC로 포트 포워딩하세요). 이 백업파일은 검사에서 모두 "
                "가져올 수 있다고 확인되었습니다.");
  const auto log = Lines(Control<QPlainTextEdit>("logPane"));
  EXPECT_EQ(log.back(), "가져올 블로그에 줄 주소: " + url);
  // Puts another text on the clipboard first, so the URL found there afterwards can only have come
  // from the click.
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  Click(Control<QPushButton>("copyUrlButton"));
  EXPECT_EQ(ToStdString(QGuiApplication::clipboard()->text()), url);
  // One request and no more, carrying the port really in use and not the 0 typed into the box.
  EXPECT_EQ(maker.Log().Targets(testsites::MakerService::HostName),
            std::vector<std::string>{"/update/checkip.php?port=" + served});

  // The picture works as a switch: the second click stops the server, and with it the URL loses
  // its use.
  Click(Control<QWidget>("serverPicture"));
  EXPECT_FALSE(Control<QPushButton>("copyUrlButton").isEnabled()) << "stopped: nothing to give";
  ::unsetenv("TAVRIN_UPDATE_SERVER_BASE");
}

// At the window's least size the finish panel's sentences wrap onto the lines they need.
TEST_F(BackupRunTest, AtTheLeastSizeTheFinishPanelsSentencesShowWhole) {
  testsites::NaverSite site(SixPostBlog());
  site.SetEnvironment();
  testsites::MakerService maker;
  maker.SetEnvironment();
  maker.SetCheckIpAnswer("203.0.113.5\r\n");
  TMainWindow& window = Open();
  Type("blogIdEdit", "params");
  StartBackup();
  ASSERT_TRUE(WaitForJobEnd());
  // Qt does not make a window smaller than its least size, so asking for 1 by 1 brings it down to
  // that size.
  window.resize(1, 1);
  ASSERT_TRUE(WaitUntil([&] { return window.width() == window.minimumWidth(); }));
  const auto expectWhole = [&](const char* Name) {
    SCOPED_TRACE(Name);
    auto& note = Control<QLabel>(Name);
    ASSERT_FALSE(note.text().isEmpty());
    // A function and not a fixed rectangle, because the layout may still move the note while
    // WaitUntil polls; the failure text below then shows the last place too.
    const auto inWindow = [&] { return QRect(note.mapTo(&window, QPoint(0, 0)), note.size()); };
    // The window grows to its new least height a layout pass after the note asks for it.
    const bool whole = WaitUntil(
        [&] { return note.height() >= note.heightForWidth(note.width()) && window.rect().contains(inWindow()); },
        std::chrono::seconds(5));
    EXPECT_TRUE(whole) << note.width() << "x" << note.height() << " needs " << note.heightForWidth(note.width())
                       << "; at " << inWindow().y() << " in a window " << window.width() << "x" << window.height();
    // Makes sure the case is a real one: if the text fitted on one line at this width, the check
    // for enough height would prove nothing about wrapping.
    EXPECT_GT(note.heightForWidth(note.width()), note.fontMetrics().lineSpacing()) << "the least width wraps it";
  };
  expectWhole("importUrlLabel");  // where the URL will be, until the server runs

  auto& port = Control<QSpinBox>("portBox");
  port.selectAll();
  QTest::keyClicks(&port, "0");
  Click(Control<QWidget>("serverPicture"));
  // The second note is filled after the server has started and the address has come, so both are
  // waited for before it is measured.
  ASSERT_TRUE(window_->WebServer().Active());
  ASSERT_TRUE(WaitUntil([&] { return Control<QPushButton>("copyUrlButton").isEnabled(); })) << "the address never came";
  expectWhole("reachNote");  // the port to open and what the check vouched for
  Click(Control<QWidget>("serverPicture"));
  ::unsetenv("TAVRIN_UPDATE_SERVER_BASE");
}

TEST_F(BackupRunTest, CountThatIsNegativeOrNoNumberMeansNoLimit) {
  testsites::NaverSite site(SixPostBlog());
  site.SetEnvironment();
  Open();
  Type("blogIdEdit", "params");
  for (const char* text : {"-3", "-"}) {
    auto& count = Control<QSpinBox>("maxCountBox");
    count.selectAll();
    QTest::keyClicks(&count, text);
    // The box must keep the text as typed. If it dropped the minus, -3 would become 3 and the run
    // would check a limit of three posts instead.
    ASSERT_EQ(count.text().toStdString(), text);
    StartBackup();
    ASSERT_TRUE(WaitForJobEnd());
    const XmlResult xml = ParseXml(ReadFile(BlogFolder() / "네이버블로그_params.xml"));
    ASSERT_TRUE(xml.Ok) << xml.Error;
    // Six is the whole blog, so neither text worked as a limit. The second round replaces a file
    // with as many posts as the new one.
    EXPECT_EQ(std::count_if(xml.Elements.begin(), xml.Elements.end(),
                            [](const XmlElement& Element) { return Element.Name == "post"; }),
              6)
        << text;
    Click(Control<QWidget>("backOrStopCaption"));
  }
}

TEST_F(BackupRunTest, SecondSiteAndAPastedAddressWithBlanksGiveTheSitesOwnId) {
  testsites::DaumSite site(testsites::MakeSampleBlog(testsites::SampleFlavour::Daum));
  site.SetEnvironment();
  Open();
  auto& sites = Control<QComboBox>("siteBox");
  sites.setFocus();
  // SetUp saved site 0, so one press of Down leads to row 1.
  QTest::keyClick(&sites, Qt::Key_Down);
  ASSERT_EQ(ToStdString(sites.currentText()), "다음블로그");
  Type("blogIdEdit", " https://blog.daum.net/" + site.Blog().BlogId + " ");
  StartBackup();
  ASSERT_TRUE(Running());
  ASSERT_TRUE(WaitForJobEnd());
  const auto targets = site.Log().Targets(testsites::DaumSite::SiteHostName);
  ASSERT_FALSE(targets.empty()) << "the Daum source ran";
  // The first request shows what became of the typed address: the blanks and the host are gone,
  // and the id alone forms the path.
  EXPECT_EQ(targets.front(), "/" + site.Blog().BlogId) << "the blog's front page, asked for with the id alone";
  EXPECT_TRUE(fs::exists(BlogFolder() / ("다음블로그_" + site.Blog().BlogId + ".xml")));
}

// Today's Naver keeps what it fetched; "처음부터 다시 받기" asks for every post again.
TEST_F(BackupRunTest, RefreshBoxFetchesThePostsAgain) {
  testsites::NaverNowSite site(testsites::MakeNaverNowSampleBlog());
  site.SetEnvironment();
  Open();
  auto& sites = Control<QComboBox>("siteBox");
  // Replaces the choice of site 0 saved by SetUp: this test site answers as today's Naver does, at
  // row 2 of the list.
  sites.setCurrentIndex(2);
  ASSERT_EQ(ToStdString(sites.currentText()), "네이버블로그(현재)");
  Type("blogIdEdit", site.Blog().BlogId);
  // Counts the post pages asked for since the site's log was last cleared. Other requests to the
  // same host, such as lists, are left out by the prefix.
  const auto pages = [&] {
    const auto targets = site.Log().Targets(testsites::NaverNowSite::SiteHostName);
    return std::count_if(targets.begin(), targets.end(),
                         [](const std::string& Target) { return Target.starts_with("/PostView.naver?"); });
  };
  const auto posts = static_cast<long>(site.Blog().Posts.size());
  struct Case {
    const char* Label;
    bool Refresh;
    // The order of the cases matters: the second run can save requests only because the first one
    // kept its posts, and the third must ask again although they are kept.
    bool FromSite;  // every post page asked for
  } const cases[] = {{"first run", false, true}, {"second run", false, false}, {"refresh", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    auto& box = Control<QCheckBox>("fetchAgainBox");
    // Tick clicks the box and so turns it over; it is clicked just when its state differs from the
    // one the case needs.
    if (box.isChecked() != c.Refresh) Tick("fetchAgainBox");
    ASSERT_EQ(ToStdString(box.text()), "처음부터 다시 받기");
    // Cleared before each run, or the pages of the first run would be counted again in the second.
    site.Log().Clear();
    StartBackup();
    ASSERT_TRUE(WaitForJobEnd());
    Click(Control<QWidget>("backOrStopCaption"));  // back to the input page
    if (c.FromSite)
      EXPECT_EQ(pages(), posts);
    else
      EXPECT_LT(pages(), posts);  // only the posts that had nothing to keep
  }
}

// The login cookies file chosen in the window brings the owner's non-public
// post; config.ini keeps where the file is, never what it holds.
TEST_F(BackupRunTest, TheLoginCookiesFileBringsTheOwnersPostsAndOnlyItsPathIsKept) {
  testsites::NaverNowSite site(testsites::MakeNaverNowSampleBlog());
  site.SetEnvironment();
  // The path has a blank and Korean letters in it, so it checks that such a path survives the run,
  // config.ini and the next start.
  const fs::path cookies = home_.Path() / "내 쿠키" / "cookies.txt";
  fs::create_directories(cookies.parent_path());
  // The lines are in the tab-separated cookies.txt form, where the prefix #HttpOnly_ marks a
  // cookie and not a remark. The values are the ones this test site knows its owner by.
  WriteFile(cookies, "# Netscape HTTP Cookie File\n#HttpOnly_.naver.com\tTRUE\t/\tTRUE\t0\tNID_AUT\t" + site.Blog().LoginAut +
                         "\n#HttpOnly_.naver.com\tTRUE\t/\tTRUE\t0\tNID_SES\t" + site.Blog().LoginSes + "\n");
  fs::permissions(cookies, fs::perms::owner_read | fs::perms::owner_write);
  Open();
  Control<QComboBox>("siteBox").setCurrentIndex(2);
  Type("blogIdEdit", site.Blog().BlogId);
  auto& path = Control<QLineEdit>("loginCookiesEdit");
  EXPECT_EQ(path.accessibleName(), QStringLiteral("로그인 쿠키 파일"));
  path.setText(QString::fromStdString(cookies.string()));
  StartBackup();
  ASSERT_TRUE(WaitForJobEnd());
  const std::string backup = ReadFile(BlogFolder() / ("naver-now_" + site.Blog().BlogId + ".xml"));
  EXPECT_NE(backup.find("나만 보는 일기입니다."), std::string::npos);
  // The post must be marked private in the backup as well, so that content meant for the owner is
  // not public after an import.
  EXPECT_NE(backup.find("<visibility>private</visibility><title>나만 보는 글</title>"), std::string::npos);
  boxes_.Answers = {true};
  window_->close();
  window_.reset();
  const std::string ini = ReadFile(home_.Path() / "config.ini");
  EXPECT_NE(ini.find("c_cookiesfile=" + cookies.string() + "\r\n"), std::string::npos) << ini;
  // Searches the whole file for both cookie values, whatever key they might stand under.
  EXPECT_EQ(ini.find(site.Blog().LoginSes), std::string::npos);
  EXPECT_EQ(ini.find(site.Blog().LoginAut), std::string::npos);
  Open();
  EXPECT_EQ(ToStdString(Control<QLineEdit>("loginCookiesEdit").text()), cookies.string());
  // Cleared, the choice is gone from the file too.
  Control<QLineEdit>("loginCookiesEdit").clear();
  // Each close asks its own question, so the answer has to be set again for the second one.
  boxes_.Answers = {true};
  window_->close();
  window_.reset();
  EXPECT_NE(ReadFile(home_.Path() / "config.ini").find("c_cookiesfile=\r\n"), std::string::npos);
}

// A run that fails after a whole one shows nothing of that one's count and no busy bar.
TEST_F(BackupRunTest, AFailedRunResetsTheProgressAndStatusLines) {
  testsites::NaverSite site(testsites::MakeSampleBlog(testsites::SampleFlavour::Naver));
  site.SetEnvironment();
  Open();
  Type("blogIdEdit", site.Blog().BlogId);
  StartBackup();
  ASSERT_TRUE(WaitForJobEnd());
  // Proves that the first run left a count in the status line; without one there would be nothing
  // for the failed run to reset.
  ASSERT_TRUE(ToStdString(Control<QLabel>("statusLabel").text()).find("글을 진행하였습니다") != std::string::npos);
  Click(Control<QWidget>("backOrStopCaption"));
  ASSERT_EQ(Control<QStackedWidget>("pages").currentIndex(), 0);
  // The sample blog has no such category, so the run ends before it has written a backup. The
  // problem list must name the text that was typed.
  Type("categoryEdit", "없는분류");
  StartBackup();
  ASSERT_TRUE(WaitForJobEnd());
  EXPECT_EQ(ToStdString(Control<QLabel>("statusLabel").text()), "백업하지 못했습니다.");
  const auto& bar = Control<QProgressBar>("progressBar");
  // In Qt a bar whose minimum and maximum are both 0 shows as busy. A maximum of 1 with a value of
  // 0 is an empty bar at rest.
  EXPECT_EQ(bar.maximum(), 1) << "not busy";
  EXPECT_EQ(bar.value(), 0) << "not full";
  EXPECT_TRUE(Contains(Lines(Control<QPlainTextEdit>("problemPane")), "분류를 찾지 못했습니다: 없는분류"));
}

TEST_F(BackupRunTest, SecondRunAppendsToTheLogAndProblemList) {
  testsites::NaverSite site(testsites::MakeSampleBlog(testsites::SampleFlavour::Naver));
  site.SetEnvironment();
  Open();
  Type("blogIdEdit", site.Blog().BlogId);
  StartBackup();
  ASSERT_TRUE(WaitForJobEnd());
  // Copies of both panes and the status after the first run; the checks below compare them with
  // what the second run leaves.
  const auto firstLog = Lines(Control<QPlainTextEdit>("logPane"));
  const auto firstProblems = Lines(Control<QPlainTextEdit>("problemPane"));
  const std::string firstStatus = ToStdString(Control<QLabel>("statusLabel").text());

  Click(Control<QWidget>("backOrStopCaption"));
  StartBackup();
  // Nothing of the first run's count stands for the new one's.
  EXPECT_NE(ToStdString(Control<QLabel>("statusLabel").text()), firstStatus);
  ASSERT_TRUE(WaitForJobEnd());
  const auto log = Lines(Control<QPlainTextEdit>("logPane"));
  const auto problems = Lines(Control<QPlainTextEdit>("problemPane"));
  // The picture that failed once now answers, so the runs' lines differ a little.
  ASSERT_GT(log.size(), firstLog.size() + 5);
  EXPECT_TRUE(std::equal(firstLog.begin(), firstLog.end(), log.begin()));
  EXPECT_EQ(std::count(log.begin(), log.end(), Ended), 2);
  ASSERT_GT(problems.size(), firstProblems.size());
  EXPECT_TRUE(std::equal(firstProblems.begin(), firstProblems.end(), problems.begin()));
  // Each run starts its stretch of both panes with a line of its start and its blog.
  const std::regex separator("──── \\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2} 네이버블로그 " + site.Blog().BlogId + " ────");
  for (const auto* lines : {&log, &problems}) {
    EXPECT_TRUE(std::regex_match(lines->front(), separator)) << lines->front();
    // The old length is the index of the first new line: if the first run left 40 lines, they are
    // 0 to 39 and the second run's separator stands at 40.
    const size_t second = lines == &log ? firstLog.size() : firstProblems.size();
    EXPECT_TRUE(std::regex_match((*lines)[second], separator)) << (*lines)[second];
    EXPECT_EQ(std::count_if(lines->begin(), lines->end(),
                            [&](const std::string& Line) { return std::regex_match(Line, separator); }),
              2);
  }
}

// Posts whose pictures wait at a gate after one without, so the job is caught mid-run.
class GatedRunTest : public BackupRunTest {
protected:
  // Builds a blog of four posts, starts its backup and returns once the gate has got a request,
  // which means the job is now waiting for a picture. A failed ASSERT_TRUE at the end leaves this
  // helper and not the test that called it. The gate stays shut unless Open is called, so a test
  // has all the time it needs.
  void StartGatedRun() {
    testsites::BlogDescription blog;
    blog.BlogId = "gated";
    blog.Categories = {{"1", "일기", ""}};
    for (int i = 1; i <= 3; ++i) {
      testsites::BlogPost post;
      post.Id = std::to_string(i);
      post.Title = "글 " + std::to_string(i);
      post.CategoryId = "1";
      post.DateText = "2009/01/0" + std::to_string(i);
      post.Body = "<p>그림</p><img src=\"" + gate_.Url("/slow" + std::to_string(i) + ".jpg") + "\">";
      blog.Posts.push_back(post);
    }
    // The oldest, written first and whole: a stopped run has a post to keep.
    testsites::BlogPost first;
    first.Id = "0";
    first.Title = "첫 글";
    first.CategoryId = "1";
    first.DateText = "2008/12/31";
    first.Body = "<p>그림 없는 글</p>";
    blog.Posts.push_back(first);
    site_ = std::make_unique<testsites::NaverSite>(blog);
    // Comes before the masks are set: the next line writes the variable with overwriting on,
    // joining the site's own masks and the gate's with a semicolon, and that value has to be the
    // one that stands.
    site_->SetEnvironment();
    ::setenv("TAVRIN_NAVER_IMAGE_MASKS", (site_->ImageMasks() + ";" + gate_.Mask()).c_str(), 1);
    Open();
    Type("blogIdEdit", "gated");
    StartBackup();
    ASSERT_TRUE(WaitUntil([this] { return gate_.Requests() > 0; })) << "the job reached the picture";
  }
  fs::path BackupFile() const { return BlogFolder() / "네이버블로그_gated.xml"; }

  // Declared before site_ and so destroyed after it. Its destructor opens the gate before its
  // server stops, so a request still waiting there can be answered and the server's thread can
  // end.
  GatedPictureHost gate_;
  std::unique_ptr<testsites::NaverSite> site_;
};

TEST_F(GatedRunTest, StopAsksTheJobAndTheStripWaitsForItsEnd) {
  StartGatedRun();
  Click(Control<QWidget>("backOrStopPicture"));
  // Only a request: the caption changes when the job has ended.
  EXPECT_EQ(ToStdString(Control<QLabel>("backOrStopCaption").text()), "중지하기");
  EXPECT_EQ(Control<QStackedWidget>("pages").currentIndex(), 1);
  // The gate is never opened here, so the job can end only by giving up the download; a job that
  // waited for the picture would run into the time limit.
  ASSERT_TRUE(WaitForJobEnd()) << "the picture under way is abandoned";
  EXPECT_EQ(ToStdString(Control<QLabel>("backOrStopCaption").text()), "처음으로");
  EXPECT_TRUE(Contains(Lines(Control<QPlainTextEdit>("problemPane")), "취소되었습니다."));
  EXPECT_EQ(Lines(Control<QPlainTextEdit>("logPane")).back(), Ended);
  EXPECT_FALSE(fs::exists(BackupFile())) << "deleted on cancel by default";
  // The other two posts have pictures at the gate as well. One request shows that the job took
  // them one at a time and did not go on to the next after the stop.
  EXPECT_EQ(gate_.Requests(), 1) << "nothing after the stop";
}

TEST_F(GatedRunTest, KeepingTheFileOnCancelChosenDuringTheRunHoldsForThatRun) {
  StartGatedRun();
  Click(Control<QWidget>("moreMenuButton"));
  auto& menu = Control<QMenu>("moreMenu");
  ASSERT_TRUE(WaitUntil([&] { return menu.isVisible(); }));
  // The options can be opened in the middle of a run because the download blocks the job's thread
  // and not the window's. The change is made with a click and Return, as a user would make it.
  WithModalDialog(
      [&] { QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(&Control<QAction>("optionsAction")).center()); },
      [](QDialog& Dialog) {
        auto* box = Dialog.findChild<QWidget*>(QStringLiteral("deleteFileOnCancelBox"));
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        QTest::keyClick(&Dialog, Qt::Key_Return);
      });
  ASSERT_FALSE(Config.DeleteFileOnCancel);
  Click(Control<QWidget>("backOrStopCaption"));
  ASSERT_TRUE(WaitForJobEnd());
  // The file exists because the oldest post, which has no picture, was written before the job
  // reached the gate. It must also parse, so a stopped run has to finish the document properly.
  ASSERT_TRUE(fs::exists(BackupFile())) << "kept, as chosen while the job ran";
  const XmlResult xml = ParseXml(ReadFile(BackupFile()));
  EXPECT_TRUE(xml.Ok) << xml.Error;
}

TEST_F(GatedRunTest, ClosingDuringARunStopsTheJobWithoutDeadlock) {
  StartGatedRun();
  TMainWindow& window = *window_;
  // One Yes is queued, for the one question expected. The count at the end checks that closing did
  // not ask again when the job had ended and the window really went.
  boxes_.Answers.push_back(true);
  window.close();
  EXPECT_EQ(boxes_.Shown.back(), (ShownBox{BoxKind::Confirm, "종료하시겠습니까?"}));
  // The picture never arrives; the window closes once the job has let it go.
  ASSERT_TRUE(WaitUntil([&] { return !window.isVisible(); }));
  EXPECT_FALSE(Running());
  // The closed window is hidden but not yet destroyed, so its panes can still be read; this has to
  // happen before window_ is reset.
  EXPECT_TRUE(Contains(Lines(Control<QPlainTextEdit>("problemPane")), "취소되었습니다."));
  window_.reset();
  EXPECT_TRUE(fs::exists(home_.Path() / "config.ini"));
  EXPECT_EQ(std::count_if(boxes_.Shown.begin(), boxes_.Shown.end(),
                          [](const ShownBox& Box) { return Box.Kind == BoxKind::Confirm && Box.Text == "종료하시겠습니까?"; }),
            1)
      << "asked once";
}

TEST_F(GatedRunTest, DestroyingTheWindowDuringARunReleasesTheJob) {
  StartGatedRun();
  // No close question: the window goes away with the job blocked mid-download.
  window_.reset();
  EXPECT_TRUE(fs::exists(home_.Path() / "config.ini"));
}

// --- the panes follow the newest line ---

// Whether the pane shows its last line whole.
bool NewestLineInView(const QPlainTextEdit& Memo) {
  // Takes the rectangle of a cursor at the very end of the text, in viewport coordinates. contains
  // needs the whole rectangle inside, so a last line that is half cut off counts as not in view.
  QTextCursor end(Memo.document());
  end.movePosition(QTextCursor::End);
  return Memo.viewport()->rect().contains(Memo.cursorRect(end));
}

// Asks which text lies just inside the upper left corner and gives its whole block, so two calls
// can be compared to see whether the view has moved.
std::string TopLine(const QPlainTextEdit& Memo) { return ToStdString(Memo.cursorForPosition(QPoint(2, 2)).block().text()); }

// Turns the mouse wheel over the pane: positive Notches scroll up.
void Wheel(QPlainTextEdit& Memo, int Notches) {
  const QPointF at(Memo.viewport()->width() / 2.0, Memo.viewport()->height() / 2.0);
  // Wheel angles are counted in eighths of a degree and a usual notch is 15 degrees, 15 x 8 = 120.
  // Five notches up are 600, one down is -120. The event goes to the viewport, where a scroll area
  // takes its wheel input.
  QWheelEvent event(at, Memo.viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * Notches), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(Memo.viewport(), &event);
}

// Numbers start at 1: a prefix and a count of 3 give lines ending in 1, 2 and 3, so the last line
// ends in Count. A count of 0 gives an empty list.
std::vector<std::string> Numbered(const std::string& Prefix, int Count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= Count; ++i) lines.push_back(Prefix + " " + std::to_string(i));
  return lines;
}

// Delivers lines from a thread of their own, as a job does, while the window runs.
void DeliverAsAJob(TMainWindow& Window, TJobLine Line, const std::vector<std::string>& Lines) {
  // Set after the last Receive has returned. WaitUntil keeps the window's events running until
  // then; joining at once could leave this thread waiting for a job that waits for the window. The
  // check is an EXPECT because returning early would destroy a thread not yet joined, which ends
  // the program.
  std::atomic<bool> done{false};
  std::thread job([&] {
    for (const auto& line : Lines) Window.JobTarget().Receive(Line, line);
    done = true;
  });
  EXPECT_TRUE(WaitUntil([&] { return done.load(); }));
  job.join();
}

TEST_F(GatedRunTest, LogAndProblemPanesFollowTheNewestLineUntilTheUserScrollsUp) {
  // The job is held at the gate during the whole test, so it adds no lines of its own between the
  // checks.
  StartGatedRun();
  struct Pane {
    const char* Name;
    TJobLine Line;
  };
  for (const Pane pane : {Pane{"logPane", TJobLine::Log}, Pane{"problemPane", TJobLine::Problem}}) {
    SCOPED_TRACE(pane.Name);
    auto& memo = Control<QPlainTextEdit>(pane.Name);
    QScrollBar& bar = *memo.verticalScrollBar();
    DeliverAsAJob(*window_, pane.Line, Numbered("처음", 120));
    ASSERT_GT(bar.maximum(), 0) << "more lines than the pane shows";
    EXPECT_EQ(bar.value(), bar.maximum());
    EXPECT_TRUE(NewestLineInView(memo));

    // Scrolling up is the user's sign to stay where they are; the ASSERT after it makes sure the
    // wheel really moved the pane before the rest relies on it.
    Wheel(memo, 5);
    ASSERT_LT(bar.value(), bar.maximum()) << "the wheel scrolled up";
    const int scrolledTo = bar.value();
    const std::string top = TopLine(memo);
    // The pane gets 120 + 40 + 40 = 200 lines besides the run's own few. That is far from the
    // log's limit of 1000, so no old lines are dropped and the place in view can be compared by
    // scroll value and by text.
    DeliverAsAJob(*window_, pane.Line, Numbered("위로 올린 뒤", 40));
    EXPECT_EQ(bar.value(), scrolledTo);
    EXPECT_EQ(TopLine(memo), top);
    EXPECT_FALSE(NewestLineInView(memo));

    // Scrolls down notch by notch until the end is reached. The limit of 200 turns keeps the loop
    // from running for ever if the pane does not move.
    for (int turns = 0; turns < 200 && bar.value() < bar.maximum(); ++turns) Wheel(memo, -1);
    ASSERT_EQ(bar.value(), bar.maximum()) << "the wheel reached the end";
    DeliverAsAJob(*window_, pane.Line, Numbered("다시 끝에서", 40));
    EXPECT_EQ(bar.value(), bar.maximum());
    EXPECT_TRUE(NewestLineInView(memo));
    EXPECT_EQ(Lines(memo).back(), "다시 끝에서 40");
  }
}

// The finish panel takes room from the panes as the run ends: their last lines stay in view.
TEST_F(BackupRunTest, AtTheEndOfARunThePanesShowTheirLastLines) {
  testsites::NaverSite site(testsites::MakeSampleBlog(testsites::SampleFlavour::Naver));
  site.SetEnvironment();
  Open();
  // Lines of a run before: the sample's own problems alone would fit the pane.
  DeliverAsAJob(*window_, TJobLine::Problem, Numbered("지난 문제", 30));
  Type("blogIdEdit", site.Blog().BlogId);
  StartBackup();
  ASSERT_TRUE(WaitForJobEnd());
  // Laid out: the panes have made room for the panel.
  auto& panel = Control<QWidget>("finishPanel");
  auto& panes = Control<QWidget>("paneSplitter");
  // Waiting for visibility alone would be too early: the panel must have its height and the panes
  // must end above it, since taking that room is what could push the last lines out of view.
  ASSERT_TRUE(WaitUntil([&] { return panel.isVisible() && panel.height() > 0 && panes.geometry().bottom() < panel.y(); }));
  QTest::qWait(20);
  for (const char* name : {"logPane", "problemPane"}) {
    SCOPED_TRACE(name);
    auto& memo = Control<QPlainTextEdit>(name);
    // If the whole text fitted, the newest line would be in view whether or not the pane followed
    // it.
    ASSERT_GT(memo.verticalScrollBar()->maximum(), 0) << "more lines than the pane shows";
    EXPECT_TRUE(NewestLineInView(memo));
  }
  EXPECT_EQ(Lines(Control<QPlainTextEdit>("logPane")).back(), Ended);
}

// --- the log's limit ---


// The oldest lines go as new ones come, so the last steps of a run stay.
TEST_F(WindowTest, LogKeepsItsNewest1000Lines) {
  WriteConfig("[Config]\nc_alertstart=0\n");
  TMainWindow& window = Open();
  auto& memo = Control<QPlainTextEdit>("logPane");
  std::vector<std::string> lines;
  for (int i = 1; i <= 1001; ++i) lines.push_back("줄 " + std::to_string(i));
  // Exactly 1000 lines fill the log to its limit, and none may be missing yet.
  DeliverAsAJob(window, TJobLine::Log, std::vector<std::string>(lines.begin(), lines.begin() + 1000));
  EXPECT_EQ(Lines(memo), std::vector<std::string>(lines.begin(), lines.begin() + 1000));
  DeliverAsAJob(window, TJobLine::Log, {lines.back(), "줄 1002"});
  lines.push_back("줄 1002");
  EXPECT_EQ(Lines(memo), std::vector<std::string>(lines.begin() + 2, lines.end()));
  // The problem list has no limit, and the status line takes the last text.
  DeliverAsAJob(window, TJobLine::Problem, lines);
  DeliverAsAJob(window, TJobLine::Problem, {"줄 1003"});
  // 1002 lines from the list and one more make 1003, over the log's limit, and none of them is
  // dropped.
  EXPECT_EQ(Lines(Control<QPlainTextEdit>("problemPane")).size(), 1003u);
  DeliverAsAJob(window, TJobLine::Status, {"하나", "둘"});
  EXPECT_EQ(ToStdString(Control<QLabel>("statusLabel").text()), "둘");
}

TEST_F(BackupRunTest, JobLinesGoThroughTheLogLimit) {
  testsites::NaverSite site(testsites::MakeSampleBlog(testsites::SampleFlavour::Naver));
  site.SetEnvironment();
  TMainWindow& window = Open();
  // Fills the log past its limit before the run, so each line the job adds must push out an older
  // one.
  for (int i = 1; i <= 1001; ++i) window.AddLog("이전 줄");
  Type("blogIdEdit", site.Blog().BlogId);
  StartBackup();
  ASSERT_TRUE(WaitForJobEnd());
  const auto log = Lines(Control<QPlainTextEdit>("logPane"));
  EXPECT_EQ(log.size(), 1000u) << "the oldest lines made room for the job's";
  EXPECT_TRUE(Contains(log, "이전 줄"));
  // An old line still at the front means that the run wrote fewer lines than the log holds, so its
  // own first line cannot have been dropped.
  EXPECT_TRUE(log.front() == "이전 줄") << log.front();
  // The whole run is there, from its first line to its last.
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& Line) { return Line.starts_with("──── "); }));
  EXPECT_EQ(log.back(), Ended);
}

// --- closing and the settings file ---

TEST_F(WindowTest, ClosingAsksAndOnlyYesCloses) {
  WriteConfig("[Config]\nc_alertstart=0\n");
  TMainWindow& window = Open();
  // With No the close is refused and the window stays. The second close must ask again, so the
  // first refusal is not remembered; the two recorded questions confirm it.
  boxes_.Answers = {false};
  window.close();
  EXPECT_TRUE(window.isVisible());
  boxes_.Answers = {true};
  window.close();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(boxes_.Shown, (std::vector<ShownBox>{{BoxKind::Confirm, "종료하시겠습니까?"},
                                                  {BoxKind::Confirm, "종료하시겠습니까?"}}));
}

TEST_F(WindowTest, FirstExitWritesTheFiveKeysInOrderAndThenTheLastChoices) {
  Open();
  Tick("withPicturesBox");  // pictures off
  Tick("datePostsTodayBox");  // date today on
  boxes_.Answers = {true};
  window_->close();
  window_.reset();
  // A new file starts with c_deletefilecancel, while a file that already has keys keeps its own
  // order. The two ticks above show as c_withimage=0 and c_postdatefixtoday=1, the opposite of
  // their defaults, and the site and id come last even when the id is empty.
  EXPECT_EQ(ReadFile(home_.Path() / "config.ini"),
            "[Config]\r\nc_deletefilecancel=1\r\nc_alertstart=1\r\nc_postdatefixtoday=1\r\nc_withimage=0\r\n"
            "c_withcomment=1\r\nc_site=2\r\nc_blogid=\r\n");
}

TEST_F(WindowTest, ExitKeepsTheFilesOtherContentAndTakesTheCheckBoxes) {
  WriteConfig("; kept\r\n[Other]\r\nkey=value\r\n[Config]\r\nc_alertstart=0\r\nc_withimage=0\r\n");
  Open();
  ASSERT_FALSE(Control<QCheckBox>("withPicturesBox").isChecked());
  Tick("withPicturesBox");
  boxes_.Answers = {true};
  window_->close();
  window_.reset();
  const std::string ini = ReadFile(home_.Path() / "config.ini");
  // rfind with position 0 tests for a prefix: the remark and the section of another owner must
  // stand unchanged at the front of the file. The keys are then looked for one by one, without
  // regard to their order.
  EXPECT_EQ(ini.rfind("; kept\r\n[Other]\r\nkey=value\r\n[Config]\r\n", 0), 0u) << ini;
  for (const char* line : {"c_deletefilecancel=1\r\n", "c_alertstart=0\r\n", "c_postdatefixtoday=0\r\n",
                           "c_withimage=1\r\n"})
    EXPECT_NE(ini.find(line), std::string::npos) << line << ini;
}

// --- the control strip and its menu ---

TEST_F(WindowTest, ControlStripCoversThePageTopAndFollowsTheWidth) {
  WriteConfig("[Config]\nc_alertstart=0\n");
  TMainWindow& window = Open();
  auto& strip = Control<QWidget>("serverStrip");
  auto& pages = Control<QWidget>("pages");
  // Goes wider and then narrower than the first size, so the strip has to follow in both
  // directions.
  for (int width : {700, 960, 520}) {
    window.resize(width, 514);
    ASSERT_TRUE(WaitUntil([&] { return pages.width() == width; }));
    // The strip starts at the same height as the pages and is 45 pixels high, so it lies over
    // their top and does not push them down.
    EXPECT_EQ(strip.geometry(), QRect(0, pages.y(), pages.width(), 45)) << width;
  }
}

TEST_F(WindowTest, AtItsLeastSizeEveryControlStaysWhole) {
  WriteConfig("[Config]\nc_alertstart=0\n");
  TMainWindow& window = Open();
  window.resize(1, 1);
  ASSERT_TRUE(WaitUntil([&] { return window.width() == window.minimumSizeHint().width() || window.width() == window.minimumWidth(); }));
  // A wrapped note asks for its further lines once it has its width: the window
  // then grows to its new least height a layout pass later.
  auto& siteNote = Control<QLabel>("siteNote");
  auto& categoryNote = Control<QLabel>("categoryNote");
  // Each note must be as high as its text needs at its present width, and must lie inside the
  // window. Both are needed, since a note can have its height before the window has grown to hold
  // it.
  const auto notesWhole = [&] {
    for (const QLabel* note : {&siteNote, &categoryNote})
      if (note->height() < note->heightForWidth(note->width()) ||
          !window.rect().contains(QRect(note->mapTo(&window, QPoint(0, 0)), note->size())))
        return false;
    return true;
  };
  // The result is not checked here: if the notes never fit, the checks below fail with the name
  // and size of the control at fault.
  WaitUntil(notesWhole, std::chrono::seconds(5));
  QTest::qWait(20);
  for (const char* name : {"blogIdEdit", "blogTitleEdit", "categoryEdit", "outputPathEdit", "portBox", "maxCountBox", "categoryNote", "siteNote", "startBackupButton",
                           "moreMenuButton", "serverCaption", "portCaption", "siteBox", "blogIdRequiredNote", "maxCountCaption", "outputPathCaption", "fetchAgainBox",
                           "mediaAddressBox", "mediaUrlEdit", "loginCookiesEdit", "loginCookiesChooseButton", "loginCookiesHintLink"}) {
    SCOPED_TRACE(name);
    auto& control = Control<QWidget>(name);
    const QRect inWindow(control.mapTo(&window, QPoint(0, 0)), control.size());
    EXPECT_TRUE(window.rect().contains(inWindow)) << inWindow.x() << "," << inWindow.y() << " " << inWindow.width()
                                                  << "x" << inWindow.height();
    // minimumWidth() is 0 when no least width was set on the control. Then the width it asks for
    // by itself is the measure, so a control may not be squeezed below either.
    EXPECT_GE(control.width(), control.minimumWidth() > 0 ? control.minimumWidth() : control.minimumSizeHint().width());
  }
  // The id field and its note stand side by side.
  EXPECT_FALSE(Control<QWidget>("blogIdEdit").geometry().intersects(Control<QWidget>("blogIdRequiredNote").geometry()));
  // The wrapped notes get the lines their text needs at the width they have.
  for (const char* name : {"categoryNote", "siteNote"}) {
    SCOPED_TRACE(name);
    auto& note = Control<QLabel>(name);
    ASSERT_TRUE(note.wordWrap());
    EXPECT_GT(note.heightForWidth(note.width()), note.fontMetrics().lineSpacing()) << "the least width wraps it";
    EXPECT_LE(note.heightForWidth(note.width()), note.height()) << note.width() << "x" << note.height();
  }
  // The blog id field holds a pasted address, the port box five digits.
  EXPECT_GE(Control<QWidget>("blogIdEdit").width(),
            Control<QWidget>("blogIdEdit").fontMetrics().horizontalAdvance(QStringLiteral("m.blog.naver.com/blog_id")));
  EXPECT_GE(Control<QWidget>("portBox").width(),
            Control<QWidget>("portBox").fontMetrics().horizontalAdvance(QStringLiteral("65535")));
}

TEST_F(WindowTest, MenuOpensAtTheButtonsLowerLeftCorner) {
  WriteConfig("[Config]\nc_alertstart=0\n");
  TMainWindow& window = Open();
  // The expected place allows for the screen's right edge but not its lower one, so the window is
  // moved to the top to leave room for the menu under the button.
  window.move(0, 0);
  auto& button = Control<QToolButton>("moreMenuButton");
  Click(button);
  auto& menu = Control<QMenu>("moreMenu");
  ASSERT_TRUE(WaitUntil([&] { return menu.isVisible(); }));
  // At the button's lower left corner, moved left only as far as the screen's edge needs.
  const QPoint corner = button.mapToGlobal(QPoint(0, button.height()));
  const QRect screen = button.screen()->geometry();
  // QRect::right() is one less than left plus width, hence the + 1. On a screen 800 wide, right()
  // is 799, and a menu 200 wide may start at x = 600 at most. The y stays at the button's lower
  // edge.
  EXPECT_EQ(menu.pos(), QPoint(std::min(corner.x(), screen.right() + 1 - menu.width()), corner.y()));
  std::vector<std::string> items;
  // Writes each entry as caption and object name and a separator as a dash, so one comparison
  // covers the order, the texts and the names by which other tests find the actions.
  for (QAction* action : menu.actions())
    items.push_back(action->isSeparator() ? "-" : ToStdString(action->text()) + "/" + ToStdString(action->objectName()));
  EXPECT_EQ(items, (std::vector<std::string>{"나의 웹주소 확인/checkWebAddressAction", "프로그램 업데이트 확인/checkUpdateAction",
                                             "Tavrin 웹사이트,블로그 방문/visitHomePageAction", "-", "프로그램 옵션/optionsAction"}));
  EXPECT_EQ(menu.actions()[3]->objectName(), "optionsSeparator");
  menu.close();
}

// Catches what the window asks the desktop to open.
class UrlCatcher : public QObject {
  Q_OBJECT
public:
  // From here on QDesktopServices::openUrl hands http addresses to this object instead of starting
  // a browser.
  UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "Open"); }
  // Takes the handler away again; otherwise a later test that opens an address would call an
  // object that is gone.
  ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }
  std::vector<std::string> Opened;
public slots:
  // Called by its name, the string given to setUrlHandler, so it has to stay a slot and both names
  // must change together. The moc include at the end of the file is needed because this Q_OBJECT
  // class stands in a .cpp file.
  void Open(const QUrl& Url) { Opened.push_back(Url.toString().toStdString()); }
};

TEST_F(WindowTest, BannerAndMenuOpenTheHomePage) {
  WriteConfig("[Config]\nc_alertstart=0\n");
  ::setenv("TAVRIN_HOME_PAGE_URL", "http://127.0.0.1:9/home", 1);
  UrlCatcher catcher;
  Open();
  Click(Control<QWidget>("bannerPicture"));
  Click(Control<QWidget>("moreMenuButton"));
  auto& menu = Control<QMenu>("moreMenu");
  ASSERT_TRUE(WaitUntil([&] { return menu.isVisible(); }));
  QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(&Control<QAction>("visitHomePageAction")).center());
  // The same address twice: once from the click on the banner and once from the menu entry.
  EXPECT_EQ(catcher.Opened, (std::vector<std::string>{"http://127.0.0.1:9/home", "http://127.0.0.1:9/home"}));
  ::unsetenv("TAVRIN_HOME_PAGE_URL");
}

}  // namespace
}  // namespace tavrin::test

#include "MainWindow_test.moc"
