#include "app/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpacerItem>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <filesystem>

#include "app/AddressLookup.h"
#include "app/ClickLabel.h"
#include "app/FollowNewestLine.h"
#include "app/Pictures.h"
#include "app/QtText.h"
#include "app/SiteHintDialog.h"
#include "app/OptionsDialog.h"
#include "app/WrappedNote.h"
#include "app/UpdateDialog.h"
#include "backup/JobMessages.h"
#include "backup/BackupJob.h"
#include "backup/UserSettings.h"
#include "platform/Endpoints.h"
#include "platform/HomeFolder.h"
#include "platform/ProgramFiles.h"
#include "platform/SyncMessageTarget.h"
#include "platform/http/HttpClient.h"
#include "platform/Thread.h"
#include "sources/BlogIdInput.h"
#include "sites/BlogSources.h"
#include "sources/SiteList.h"
#include "support/FormatText.h"
#include "support/ProgressEstimate.h"
#include "webserver/ImportUrl.h"
#include "webserver/MediaUrl.h"
#include "formats/wordpress/WordPressUrl.h"
#include "webserver/ServerStartProblem.h"
#include "webserver/BackupWebServer.h"
#include "webserver/WebAddressCheck.h"

namespace tavrin {

namespace {

constexpr int BannerHeight = 90;
constexpr int StripHeight = 45;
constexpr int LogLineLimit = 1000;
const char* const TealStyle = "color: #008080;";
// The window's own message: the job asks whether to replace a larger backup.
constexpr int ReplaceQuestionMessage = 2040;

// The window's choice of what a backup becomes.
struct TFormatChoice {
  const char* Caption;
  TBackupFormat Format;
  TMarkdownFlavour Flavour;
};
constexpr TFormatChoice FormatChoices[] = {
    {"태터툴즈 백업파일 (Textcube)", TBackupFormat::Tattertools, TMarkdownFlavour::Hugo},
    {"워드프레스 (WordPress WXR)", TBackupFormat::WordPress, TMarkdownFlavour::Hugo},
    {"Markdown 폴더 (Hugo)", TBackupFormat::Markdown, TMarkdownFlavour::Hugo},
    {"Markdown 폴더 (Jekyll)", TBackupFormat::Markdown, TMarkdownFlavour::Jekyll},
};

// Names an object as the layout does, so tests and accessibility tools find it.
template <typename T>
T* Named(T* Object, const char* Name) {
  Object->setObjectName(QString::fromLatin1(Name));
  return Object;
}

void PaintWhite(QWidget* Widget) {
  QPalette palette = Widget->palette();
  palette.setColor(QPalette::Window, Qt::white);
  Widget->setPalette(palette);
  Widget->setAutoFillBackground(true);
}

QPlainTextEdit* MakeMemo(QWidget* Parent, const char* Name) {
  auto* memo = Named(new QPlainTextEdit(Parent), Name);
  memo->setReadOnly(true);
  // Lines are only ever appended: no undo history to grow with them.
  memo->setUndoRedoEnabled(false);
  memo->setFrameShape(QFrame::NoFrame);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FollowNewestLine(*memo);
  return memo;
}

QSpinBox* MakeNumberField(QWidget* Parent, const char* Name, int Value) {
  auto* field = Named(new QSpinBox(Parent), Name);
  field->setRange(INT_MIN, INT_MAX);  // no minimum or maximum
  field->setValue(Value);
  return field;
}

// One line at the end; the pane follows it if the user left it at the end.
void AppendLine(QPlainTextEdit& Memo, const QString& Line) { Memo.appendPlainText(Line); }

int LineCount(const QPlainTextEdit& Memo) {
  const QTextDocument* document = Memo.document();
  return document->isEmpty() ? 0 : document->blockCount();
}

void InstallMainThreadDispatcher() {
  SetMainThreadDispatcher([](std::function<void()> Task) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(Task), Qt::QueuedConnection);
  });
}

}  // namespace

int NumberFieldValue(const QSpinBox& Field) {
  bool ok = false;
  const int value = Field.cleanText().toInt(&ok);
  return ok ? value : 0;
}

TMainWindow::TMainWindow(TMessageBoxes& Boxes, std::string ProgramFileName)
    : boxes_(Boxes), programFileName_(ProgramFileName.empty() ? ProgramFile() : std::move(ProgramFileName)) {
  setObjectName(QStringLiteral("frmmain"));
  InstallMainThreadDispatcher();
  jobTarget_ = std::make_unique<TSyncMessageTarget>(
      [this](std::function<void()> Task) {
        // Bound to the window: a line still queued when it goes away is dropped.
        QMetaObject::invokeMethod(this, std::move(Task), Qt::QueuedConnection);
      },
      [this](int Message, const std::string& Text) { WndProc(Message, Text); });
  BuildControls();
  FormCreate();
}

TMainWindow::~TMainWindow() {
  // A job still running must not outlive the window or deliver to it: release
  // its waiting line, stop it and let its end handler run.
  jobTarget_->Close();
  if (CurrentJob) {
    CurrentJob->Terminate();
    QEventLoop wait;
    connect(this, &TMainWindow::JobEnded, &wait, &QEventLoop::quit);
    if (CurrentJob) wait.exec();
  }
  FormDestroy();
}

TMessageTarget& TMainWindow::JobTarget() { return *jobTarget_; }

// --- building the controls ---

void TMainWindow::BuildControls() {
  setWindowIcon(ProgramIcon());
  resize(673, 514);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  Image1 = Named(new TClickLabel(this), "Image1");
  Image1->setFixedHeight(BannerHeight);
  // Painted wide enough for any window; it must not hold the window wide.
  Image1->setPixmap(BannerPicture(1400));
  Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image1->setToolTip(QStringLiteral("웹사이트, 메뉴얼, 사용방법 안내"));
  connect(Image1, &TClickLabel::Clicked, this, &TMainWindow::Image1Click);
  layout->addWidget(Image1);

  // Not part of the user's program; kept hidden for the layout's names.
  ToolBar1 = Named(new QToolBar(this), "ToolBar1");
  ToolBar2 = Named(new QToolBar(this), "ToolBar2");
  ToolBar2->setVisible(false);

  PageControl1 = Named(new QStackedWidget(this), "PageControl1");
  TabSheet1 = Named(BuildInputPage(), "TabSheet1");
  TabSheet2 = Named(BuildProgressPage(), "TabSheet2");
  PageControl1->addWidget(TabSheet1);
  PageControl1->addWidget(TabSheet2);
  layout->addWidget(PageControl1, 1);
  PageControl1->installEventFilter(this);

  Panel4 = Named(BuildControlStrip(), "Panel4");
  BuildPopupMenu();
  // The strip lies over the pages outside any layout: the window's least width
  // must hold it whole too, its port box included. A spacer of its width joins
  // the layout, whose least size then holds the pages' controls as well.
  Panel4->ensurePolished();
  layout->addSpacerItem(
      new QSpacerItem(Panel4->minimumSizeHint().width(), 0, QSizePolicy::Minimum, QSizePolicy::Fixed));
}

QWidget* TMainWindow::BuildControlStrip() {
  auto* strip = new QWidget(this);
  strip->setFixedHeight(StripHeight);
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(10, 4, 10, 4);
  row->setSpacing(6);

  const auto command = [&](TClickLabel*& Picture, const char* PictureName, const QPixmap& Pixmap,
                           TClickLabel*& Caption, const char* CaptionName, const QString& Text) {
    Picture = Named(new TClickLabel(strip), PictureName);
    Picture->setPixmap(Pixmap);
    Caption = Named(new TClickLabel(strip), CaptionName);
    Caption->setText(Text);
    QFont bold = Caption->font();
    bold.setBold(true);
    Caption->setFont(bold);
    row->addWidget(Picture);
    row->addWidget(Caption);
    row->addSpacing(14);
  };
  command(Image2, "Image2", BackPicture(), Label13, "Label13", QStringLiteral("처음으로"));
  command(Image3, "Image3", ServerPicture(), Label14, "Label14", QStringLiteral("웹서버시작"));
  connect(Image2, &TClickLabel::Clicked, this, &TMainWindow::Image2Click);
  connect(Label13, &TClickLabel::Clicked, this, &TMainWindow::Image2Click);
  connect(Image3, &TClickLabel::Clicked, this, &TMainWindow::Image3Click);
  connect(Label14, &TClickLabel::Clicked, this, &TMainWindow::Image3Click);

  Label15 = Named(new QLabel(QStringLiteral("서버포트"), strip), "Label15");
  SpinEdit1 = MakeNumberField(strip, "SpinEdit1", 8080);
  SpinEdit1->setMinimumWidth(SpinEdit1->fontMetrics().horizontalAdvance(QStringLiteral("655350")) + 30);
  row->addWidget(Label15);
  row->addWidget(SpinEdit1);
  row->addStretch(1);

  SpeedButton1 = Named(new QToolButton(strip), "SpeedButton1");
  SpeedButton1->setText(QStringLiteral("기타 메뉴"));
  SpeedButton1->setAutoRaise(true);
  SpeedButton1->setCursor(Qt::PointingHandCursor);
  connect(SpeedButton1, &QToolButton::clicked, this, &TMainWindow::SpeedButton1Click);
  row->addWidget(SpeedButton1);
  return strip;
}

QWidget* TMainWindow::BuildInputPage() {
  auto* page = new QWidget(this);
  auto* column = new QVBoxLayout(page);
  // The top of every page lies under the control strip.
  column->setContentsMargins(24, StripHeight + 6, 24, 10);
  column->setSpacing(4);

  Panel2 = Named(new QWidget(page), "Panel2");
  auto* radios = new QVBoxLayout(Panel2);
  radios->setContentsMargins(0, 0, 0, 0);
  RadioButton1 = Named(new QRadioButton(QStringLiteral("블로그에 덮어 씌움(기존 내용 삭제됨, 복원효과)"), Panel2),
                       "RadioButton1");
  RadioButton2 = Named(new QRadioButton(QStringLiteral("블로그에 추가(기존내용 삭제없이 추가)"), Panel2),
                       "RadioButton2");
  RadioButton1->setChecked(true);
  radios->addWidget(RadioButton1);
  radios->addWidget(RadioButton2);
  column->addWidget(Panel2);
  Label3 = Named(new QLabel(QStringLiteral("만들 태터툴즈 백업파일 형태를 선택하세요. "), page), "Label3");
  Label3->setStyleSheet(QString::fromLatin1(TealStyle));
  column->addWidget(Label3);
  column->addSpacing(6);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(2);  // room for every row in the fixed height
  grid->setColumnStretch(1, 1);
  int row = 0;
  const auto caption = [&](const QString& Text, const char* Name) {
    grid->addWidget(Named(new QLabel(Text, page), Name), row, 0);
  };
  const auto fieldWithNote = [&](QWidget* Field, QWidget* Note) {
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(Field, 1);
    line->addWidget(Note);
    grid->addLayout(line, row, 1);
  };

  caption(QStringLiteral("사이트 선택"), "Label1");
  ComboBox1 = Named(new QComboBox(page), "ComboBox1");
  ComboBox1->setEditable(false);
  Label12 = Named(new TClickLabel(page), "Label12");
  Label12->setText(QStringLiteral("설명"));
  QFont underlined = Label12->font();
  underlined.setUnderline(true);
  Label12->setFont(underlined);
  connect(Label12, &TClickLabel::Clicked, this, &TMainWindow::Label12Click);
  fieldWithNote(ComboBox1, Label12);
  ++row;
  auto* siteNote = Named(
      new TWrappedNote(QStringLiteral("네이버블로그·다음블로그: 2008년의 옛 화면을 읽습니다 (다음블로그는 닫힌 서비스)"), page),
      "Label20");
  siteNote->setStyleSheet(QString::fromLatin1(TealStyle));
  grid->addWidget(siteNote, row++, 1);
  caption(QStringLiteral("백업 형식"), "LabelFormat");
  ComboBoxFormat = Named(new QComboBox(page), "ComboBoxFormat");
  for (const auto& choice : FormatChoices) ComboBoxFormat->addItem(QString::fromUtf8(choice.Caption));
  // Overwrite or add is a choice for a Tattertools blog only: WordPress always adds
  // and skips what it has, a static site has no blog to add to.
  connect(ComboBoxFormat, &QComboBox::currentIndexChanged, this, [this](int Index) {
    Panel2->setEnabled(Index >= 0 && FormatChoices[static_cast<size_t>(Index)].Format == TBackupFormat::Tattertools);
  });
  grid->addWidget(ComboBoxFormat, row++, 1);

  caption(QStringLiteral("블로그 아이디"), "Label4");
  Edit3 = Named(new QLineEdit(page), "Edit3");
  Edit3->setMinimumWidth(Edit3->fontMetrics().horizontalAdvance(QStringLiteral("m.blog.naver.com/blog_id")));
  // Enter in the id field starts the backup as the button does.
  connect(Edit3, &QLineEdit::returnPressed, this, &TMainWindow::Button1Click);
  fieldWithNote(Edit3, Named(new QLabel(QStringLiteral("(필수입력사항)"), page), "Label5"));
  ++row;
  caption(QStringLiteral("블로그 제목"), "Label6");
  Edit1 = Named(new QLineEdit(page), "Edit1");
  grid->addWidget(Edit1, row++, 1);
  caption(QStringLiteral("블로그 설명"), "Label7");
  Edit2 = Named(new QLineEdit(page), "Edit2");
  grid->addWidget(Edit2, row++, 1);
  caption(QStringLiteral("특정카테고리만 백업"), "Label8");
  Edit4 = Named(new QLineEdit(page), "Edit4");
  grid->addWidget(Edit4, row++, 1);
  auto* categoryNote = Named(
      new TWrappedNote(QStringLiteral("전체가 아닌 1개 카테고리만 백업을 합니다. 정확한 카테고리 이름을 입력해야 합니다. "), page),
      "Label9");
  categoryNote->setStyleSheet(QString::fromLatin1(TealStyle));
  grid->addWidget(categoryNote, row++, 1);

  CheckBox1 = Named(new QCheckBox(QStringLiteral("첨부이미지도 묶어서 같이 백업"), page), "CheckBox1");
  grid->addWidget(CheckBox1, row++, 0, 1, 2);
  CheckBox2 = Named(new QCheckBox(QStringLiteral("모든 글 백업한 오늘 날짜로 셋팅"), page), "CheckBox2");
  grid->addWidget(CheckBox2, row++, 0, 1, 2);
  caption(QStringLiteral("최대받을 갯수 (0 이면 끝까지 찾고 백업)"), "Label10");
  SpinEdit2 = MakeNumberField(page, "SpinEdit2", 0);
  auto* countLine = new QHBoxLayout;
  countLine->addWidget(SpinEdit2);
  countLine->addStretch(1);
  grid->addLayout(countLine, row++, 1);
  column->addLayout(grid);
  column->addStretch(1);

  // Where the backup goes sits before the button that makes it, in view and in tab order.
  auto* startLine = new QHBoxLayout;
  startLine->setSpacing(8);
  startLine->addWidget(Named(new QLabel(QStringLiteral("저장 위치"), page), "Label16"));
  Edit5 = Named(new QLineEdit(page), "Edit5");
  Edit5->setPlaceholderText(QStringLiteral("비워 두면 webroot/blog/ 에 만듭니다"));
  Edit5->setToolTip(ToQString("백업파일의 경로, 또는 백업파일을 만들 폴더. 비워 두면 " +
                              THomeFolder::Current().BlogFolder() + " 에 사이트_아이디.xml 로 만듭니다."));
  startLine->addWidget(Edit5, 1);
  startLine->addSpacing(12);
  Button1 = Named(new QPushButton(QStringLiteral("백업 시작하기"), page), "Button1");
  Button1->setCursor(Qt::PointingHandCursor);
  Button1->setMinimumSize(160, 34);
  connect(Button1, &QPushButton::clicked, this, &TMainWindow::Button1Click);
  startLine->addWidget(Button1);
  CheckBox3 = Named(new QCheckBox(QStringLiteral("처음부터 다시 받기"), page), "CheckBox3");
  startLine->addWidget(CheckBox3);
  column->addLayout(startLine);
  return page;
}

QWidget* TMainWindow::BuildProgressPage() {
  auto* page = new QWidget(this);
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, StripHeight, 0, 0);
  column->setSpacing(0);

  Panel1 = Named(new QWidget(page), "Panel1");
  Panel1->setFixedHeight(66);
  auto* statusRow = new QHBoxLayout(Panel1);
  statusRow->setContentsMargins(14, 0, 14, 0);
  Label2 = Named(new QLabel(QStringLiteral("........."), Panel1), "Label2");
  auto* statusColumn = new QVBoxLayout;
  statusColumn->setSpacing(2);
  statusColumn->addWidget(Label2);
  auto* barRow = new QHBoxLayout;
  ProgressBar1 = Named(new QProgressBar(Panel1), "ProgressBar1");
  ProgressBar1->setRange(0, 1);
  ProgressBar1->setValue(0);
  ProgressBar1->setFormat(QStringLiteral("%v/%m"));
  Label21 = Named(new QLabel(Panel1), "Label21");
  barRow->addWidget(ProgressBar1, 1);
  barRow->addWidget(Label21);
  statusColumn->addLayout(barRow);
  statusRow->addLayout(statusColumn);
  column->addWidget(Panel1);
  PaintWhite(Panel1);

  Splitter1 = Named(new QSplitter(Qt::Vertical, page), "Splitter1");
  Memo1 = MakeMemo(Splitter1, "Memo1");
  Memo3 = MakeMemo(Splitter1, "Memo3");
  Splitter1->addWidget(Memo1);
  Splitter1->addWidget(Memo3);
  Splitter1->setStretchFactor(0, 1);
  Splitter1->setStretchFactor(1, 0);
  Splitter1->setSizes({300, 107});
  column->addWidget(Splitter1, 1);

  Panel5 = Named(new QWidget(page), "Panel5");
  PaintWhite(Panel5);
  auto* finish = new QGridLayout(Panel5);
  finish->setContentsMargins(14, 6, 14, 6);
  finish->setHorizontalSpacing(8);
  finish->setVerticalSpacing(4);
  finish->setColumnStretch(0, 1);
  // A long path or URL must not widen the page past the window: it is cut at
  // the right and shown whole in its tooltip, the buttons stay in view. The
  // sentences below it wrap.
  Label17 = Named(new QLabel(Panel5), "Label17");
  Label17->setTextInteractionFlags(Qt::TextSelectableByMouse);
  Label17->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  Button2 = Named(new QPushButton(QStringLiteral("폴더 열기"), Panel5), "Button2");
  connect(Button2, &QPushButton::clicked, this, &TMainWindow::Button2Click);
  Label18 = Named(new TWrappedNote(QString(), Panel5), "Label18");
  Label18->setTextInteractionFlags(Qt::TextSelectableByMouse);
  Label18->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  Button3 = Named(new QPushButton(QStringLiteral("주소 복사"), Panel5), "Button3");
  connect(Button3, &QPushButton::clicked, this, &TMainWindow::Button3Click);
  Label19 = Named(new TWrappedNote(QString(), Panel5), "Label19");
  Label19->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  Label19->setStyleSheet(QString::fromLatin1(TealStyle));
  finish->addWidget(Label17, 0, 0);
  finish->addWidget(Button2, 0, 1);
  finish->addWidget(Label18, 1, 0);
  finish->addWidget(Button3, 1, 1);
  finish->addWidget(Label19, 2, 0, 1, 2);
  Panel5->setVisible(false);
  column->addWidget(Panel5);
  return page;
}

void TMainWindow::BuildPopupMenu() {
  PopupMenu1 = Named(new QMenu(this), "PopupMenu1");
  N1 = Named(PopupMenu1->addAction(QStringLiteral("나의 웹주소 확인")), "N1");
  N2 = Named(PopupMenu1->addAction(QStringLiteral("프로그램 업데이트 확인")), "N2");
  N3 = Named(PopupMenu1->addAction(QStringLiteral("Tavrin 웹사이트,블로그 방문")), "N3");
  N4 = Named(PopupMenu1->addSeparator(), "N4");
  N5 = Named(PopupMenu1->addAction(QStringLiteral("프로그램 옵션")), "N5");
  connect(N1, &QAction::triggered, this, &TMainWindow::N1Click);
  connect(N2, &QAction::triggered, this, &TMainWindow::N2Click);
  connect(N3, &QAction::triggered, this, &TMainWindow::N3Click);
  connect(N5, &QAction::triggered, this, &TMainWindow::N5Click);
}

// --- handlers ---

void TMainWindow::FormCreate() {
  const THomeFolder home = THomeFolder::Current();
  Config.LoadFromFile(home.ConfigFile());
  CheckBox2->setChecked(Config.PostDateFixToday);
  CheckBox1->setChecked(Config.WithImages);
  Http = std::make_unique<THttpClient>();
  PageLines.clear();
  HTTPServer = std::make_unique<TBackupWebServer>(home.WebRoot());
  BuildSiteList();
  for (const TSiteEntry& site : SiteList) ComboBox1->addItem(ToQString(site.SiteName), int(site.SiteId));
  // A new user starts on the site as it is today; a saved choice wins.
  const int wantedSite = Config.LastSiteId >= 0 ? Config.LastSiteId : SiteNaverNow;
  ComboBox1->setCurrentIndex(std::max(0, ComboBox1->findData(wantedSite)));
  home.Prepare();

  PaintWhite(this);
  PaintWhite(Panel1);
  PaintWhite(Panel2);
  PaintWhite(Panel4);
  PaintWhite(TabSheet1);
  PageControl1Resize();
  setWindowTitle(ToQString(FormatText("Tavrin 블로그 백업,변환,이사 (버젼:%s)", {GetFileVersionText(programFileName_)})));
  ToolBar1->setVisible(false);
  PageControl1->setCurrentIndex(0);
  Edit3->setText(ToQString(Config.LastBlogId));
  // The hint's own box offers to stop it, as the options dialog can.
  if (Config.AlertOnStart &&
      boxes_.InformationWithChoice(this,
                                   "프로그램 변환이 정상적으로 되지 않는다면\r\n"
                                   "[기타메뉴]-[프로그램 업데이트 확인]을 실행하여 프로그램 버젼을 올리시기 바랍니다.",
                                   "다시 보지 않기"))
    Config.AlertOnStart = false;
  resize(700, height());
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
}

void TMainWindow::closeEvent(QCloseEvent* Event) {
  switch (closing_) {
    case TClosing::Confirmed:
      Event->accept();
      return;
    case TClosing::AfterJob:
      // Already answered; the window closes as soon as the job has ended.
      Event->ignore();
      return;
    case TClosing::No:
      break;
  }
  if (!FormCloseQuery()) {
    Event->ignore();
    return;
  }
  if (CurrentJob) {
    // Ask the job to stop and close once it has: the window keeps handling the
    // job's lines meanwhile, so neither side waits for the other.
    closing_ = TClosing::AfterJob;
    CurrentJob->Terminate();
    Event->ignore();
    return;
  }
  closing_ = TClosing::Confirmed;
  Event->accept();
}

bool TMainWindow::FormCloseQuery() { return boxes_.Confirm(this, "종료하시겠습니까?"); }

void TMainWindow::FormDestroy() {
  Config.PostDateFixToday = CheckBox2->isChecked();
  Config.WithImages = CheckBox1->isChecked();
  Config.LastSiteId = ComboBox1->currentData().toInt();
  Config.LastBlogId = ReadBlogIdInput(static_cast<uint8_t>(Config.LastSiteId), ToStdString(Edit3->text())).BlogId;
  Config.SaveToFile(THomeFolder::Current().ConfigFile());
}

void TMainWindow::Button1Click() {
  const auto siteId = static_cast<uint8_t>(SiteList.at(static_cast<size_t>(ComboBox1->currentIndex())).SiteId);
  const TBlogIdInput blogId = ReadBlogIdInput(siteId, ToStdString(Edit3->text()));
  if (!blogId.Error.empty() || blogId.BlogId.empty()) {
    boxes_.Error(this, blogId.Error.empty() ? std::string("블로그아이디를 입력해야 합니다.") : blogId.Error);
    Edit3->setFocus();
    return;
  }
  // A pasted address shows as the id it stands for.
  Edit3->setText(ToQString(blogId.BlogId));
  // The question repeats what it asks about.
  const std::string category = ToStdString(Edit4->text());
  if (!boxes_.Confirm(this, FormatText("사이트: %s\r\n블로그 아이디: %s\r\n카테고리: %s\r\n\r\n"
                                       "입력내용이 모두 맞습니까? 계속 진행할까요?",
                                       {ToStdString(ComboBox1->currentText()), blogId.BlogId,
                                        category.empty() ? std::string("(전체)") : category})))
    return;
  TJobParameters parameters;
  parameters.AddToTargetBlog = !RadioButton1->isChecked();
  parameters.BlogTitle = ToStdString(Edit1->text());
  parameters.BlogDescription = ToStdString(Edit2->text());
  parameters.SiteId = siteId;
  parameters.BlogId = blogId.BlogId;
  parameters.WithImages = CheckBox1->isChecked();
  parameters.CategoryFilter = ToStdString(Edit4->text());
  parameters.PostDateFixToday = CheckBox2->isChecked();
  parameters.Refresh = CheckBox3->isChecked();
  parameters.MaxCount = NumberFieldValue(*SpinEdit2);
  const TFormatChoice& format = FormatChoices[static_cast<size_t>(std::max(0, ComboBoxFormat->currentIndex()))];
  parameters.Format = format.Format;
  parameters.Markdown = format.Flavour;
  if (parameters.Format == TBackupFormat::Markdown) parameters.AddToTargetBlog = false;
  if (parameters.Format == TBackupFormat::WordPress) {
    parameters.AddToTargetBlog = false;
    parameters.ServerPort = SpinEdit1->value();
    parameters.MediaUrl = DefaultMediaUrl(*Http, parameters.ServerPort);
    if (parameters.MediaUrl.empty()) {
      if (!boxes_.Confirm(this, std::string(MediaUrlOriginalQuestion))) return;
      parameters.MediaUrl = std::string(MediaUrlOriginal);
    }
  }
  wordPressRun_ = parameters.Format == TBackupFormat::WordPress;
  parameters.OutputPath = ToStdString(Edit5->text().trimmed());
  // Asked on the job's thread when the run is done; the answer comes back through the window.
  parameters.ReplaceLargerBackup = [this](int Previous, int Now, const std::string& Path) {
    replaceAnswer_ = false;
    jobTarget_->Deliver(ReplaceQuestionMessage, nullptr,
                        FormatText("이미 있는 백업파일에는 글이 %d개 있고, 이번 백업에는 %d개 있습니다.\r\n%s\r\n\r\n"
                                   "이번 백업으로 바꿀까요? (아니오: 이미 있는 백업파일을 그대로 둡니다)",
                                   {Previous, Now, Path}));
    return replaceAnswer_.load();
  };
  // Asked when the run ends, so the options dialog may change it meanwhile.
  parameters.DeleteFileOnCancel = [] { return Config.DeleteFileOnCancel.load(); };
  CurrentJob = TBackupJob::Create(std::move(parameters), jobTarget_.get());
  TBackupJob& job = *CurrentJob;
  job.OnTerminate = [window = QPointer<TMainWindow>(this)](TThread&) {
    if (window) window->JobDone();
  };
  // One run, one stretch of lines in each pane, headed by when and what.
  const std::string separator =
      FormatText("──── %s %s %s ────", {ToStdString(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))),
                                        ToStdString(ComboBox1->currentText()), job.Parameters().BlogId});
  AddLog(separator);
  AppendLine(*Memo3, ToQString(separator));
  startedAt_.start();
  ProgressBar1->setRange(0, 0);
  Label21->clear();
  job.Resume();
  for (const auto& warning : wordPressRun_ ? MediaUrlWarnings(job.Parameters().MediaUrl) : std::vector<std::string>{})
    AppendLine(*Memo3, ToQString("경고: " + warning));
  PageControl1->setCurrentIndex(1);
  Label13->setText(QStringLiteral("중지하기"));
}

void TMainWindow::Image2Click() {
  if (CurrentJob) {
    CurrentJob->Terminate();
    return;
  }
  PageControl1->setCurrentIndex(0);
}

void TMainWindow::JobDone() {
  if (CurrentJob) {
    const TBackupJob& job = *CurrentJob;
    finishedPath_ = job.BackupWritten() ? job.BackupPath() : std::string();
    // A whole run whose check found nothing to lose; a check that finds a loss makes the run one with losses.
    finishedVouched_ = job.Outcome() == TJobOutcome::Completed && job.Parameters().CheckBackup;
  }
  if (wordPressRun_ && CurrentJob && CurrentJob->BackupWritten())
    for (const auto& line : WordPressImportSteps(CurrentJob->BackupPath(), CurrentJob->Parameters().MediaUrl,
                                                 SpinEdit1->value()))
      AddLog(line);
  CurrentJob.reset();
  UpdateFinishPanel();
  AddLog("작업이 종료되었습니다.");
  Label13->setText(QStringLiteral("처음으로"));
  emit JobEnded();
  if (closing_ == TClosing::AfterJob) {
    closing_ = TClosing::Confirmed;
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
  }
}

void TMainWindow::WndProc(int Message, const std::string& Text) {
  switch (Message) {
    case WM_JOB_STATUS:
      Label2->setText(ToQString(Text));
      ShowProgress();
      break;
    case WM_JOB_LOG:
      AddLog(Text);
      break;
    case WM_JOB_PROBLEM:
      AppendLine(*Memo3, ToQString(Text));
      break;
    case ReplaceQuestionMessage:
      replaceAnswer_ = boxes_.Confirm(this, Text);
      break;
    default:
      break;
  }
}

void TMainWindow::ShowProgress() {
  if (!CurrentJob) return;
  const auto progress = CurrentJob->Progress();
  if (progress.PostsTotal <= 0) {
    ProgressBar1->setRange(0, 0);  // still looking for posts
    Label21->setText(ToQString("지난 시간 " + ElapsedTimeText(startedAt_.elapsed() / 1000)));
    return;
  }
  ProgressBar1->setRange(0, progress.PostsTotal);
  ProgressBar1->setValue(std::min(progress.PostsDone, progress.PostsTotal));
  std::string times = FormatText("그림 %d개, 지난 시간 ", {progress.Pictures}) + ElapsedTimeText(startedAt_.elapsed() / 1000);
  if (const auto left = EstimateSecondsLeft(progress.PostsDone, progress.PostsTotal, progress.Seconds))
    times += ", 남은 시간 " + RemainingTimeText(*left);
  Label21->setText(ToQString(times));
}

void TMainWindow::AddLog(std::string_view Text) {
  if (LineCount(*Memo1) > LogLineLimit) Memo1->clear();
  AppendLine(*Memo1, ToQString(Text));
}

void TMainWindow::Button2Click() {
  const std::string folder = std::filesystem::path(finishedPath_).parent_path().string();
  if (OpenFolder)
    OpenFolder(folder);
  else
    QDesktopServices::openUrl(QUrl::fromLocalFile(ToQString(folder)));
}

void TMainWindow::Button3Click() { QGuiApplication::clipboard()->setText(Button3->property("url").toString()); }

void TMainWindow::UpdateFinishPanel() {
  Panel5->setVisible(!finishedPath_.empty());
  if (finishedPath_.empty()) return;
  const std::filesystem::path path(finishedPath_);
  Label17->setText(ToQString("백업파일: " + finishedPath_));
  Label17->setToolTip(ToQString(finishedPath_));
  Button3->setEnabled(false);
  Label19->clear();
  // The server shows only what lies in webroot/blog.
  const bool served = path.parent_path() == std::filesystem::path(THomeFolder::Current().BlogFolder()).parent_path();
  if (!served) {
    Label18->setText(QStringLiteral("이 백업파일은 webroot/blog 밖에 있어 웹서버가 보여 주지 않습니다."));
    return;
  }
  if (!HTTPServer->Active()) {
    Label18->setText(QStringLiteral("웹서버를 시작하면(위의 '웹서버시작') 가져올 블로그에 줄 주소가 여기에 나옵니다."));
    return;
  }
  const int port = HTTPServer->Port();
  if (!addressAsked_) {
    addressAsked_ = true;
    addressLookup_ = std::make_unique<TAddressLookup>(this, port, [this](const std::string& Address) {
      addressAnswered_ = true;
      addressKnown_ = IsUrlHost(Address);
      serverAddress_ = Address;
      UpdateFinishPanel();
      if (HTTPServer->Active() && !finishedPath_.empty())
        AddLog("가져올 블로그에 줄 주소: " + ToStdString(Button3->property("url").toString()));
    });
  }
  if (!addressAnswered_) {
    Label18->setText(QStringLiteral("가져올 블로그에 줄 웹주소를 확인하는 중입니다..."));
    return;
  }
  const std::string file = path.filename().string();
  const std::string url = ImportUrl(addressKnown_ ? serverAddress_ : "127.0.0.1", port, file);
  Button3->setProperty("url", ToQString(url));
  // The encoded name beside the one the user knows.
  std::string shown = url;
  if (url.substr(url.rfind('/') + 1) != file) shown += "\n(" + file + ")";
  if (!addressKnown_) shown += "  (외부 웹주소를 확인하지 못했습니다: 기타 메뉴 → 나의 웹주소 확인)";
  Label18->setText(ToQString(shown));
  Label18->setToolTip(ToQString(url));
  Button3->setEnabled(true);
  Label19->setText(ToQString(
      FormatText("가져올 블로그가 이 PC의 포트 %d 에 접속할 수 있어야 합니다(공유기를 쓰면 그 포트를 이 PC로 포트 포워딩하세요).",
                 {port}) +
      (finishedVouched_ ? " 이 백업파일은 검사에서 모두 가져올 수 있다고 확인되었습니다." : "")));
}

void TMainWindow::Image1Click() { QDesktopServices::openUrl(QUrl(ToQString(HomePageUrl()))); }

void TMainWindow::N3Click() { QDesktopServices::openUrl(QUrl(ToQString(HomePageUrl()))); }

void TMainWindow::SpeedButton1Click() {
  PopupMenu1->popup(SpeedButton1->mapToGlobal(QPoint(0, SpeedButton1->height())));
}

void TMainWindow::Label12Click() {
  TSiteHintDialog dialog(this);
  const int index = ComboBox1->currentIndex();
  if (index >= 0 && static_cast<size_t>(index) < SiteList.size())
    dialog.Memo1->setPlainText(ToQString(SiteList[static_cast<size_t>(index)].SiteHint));
  dialog.exec();
}

void TMainWindow::N5Click() {
  TOptionsDialog dialog(this);
  dialog.exec();
}

void TMainWindow::PageControl1Resize() {
  Panel4->setGeometry(0, PageControl1->y(), PageControl1->width(), Panel4->height());
  Panel4->raise();
}

bool TMainWindow::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == PageControl1 && (Event->type() == QEvent::Resize || Event->type() == QEvent::Move))
    PageControl1Resize();
  return QWidget::eventFilter(Watched, Event);
}

// --- commands wired by the web server and the self-update ---

void TMainWindow::Image3Click() {
  // A server that cannot start says why and what to do; the caption keeps its text.
  try {
    if (!HTTPServer->Active()) {
      HTTPServer->Start(NumberFieldValue(*SpinEdit1));
      boxes_.Information(this, "시작되었습니다.");
      Label14->setText(QStringLiteral("웹서버정지"));
    } else {
      HTTPServer->Stop();
      boxes_.Information(this, "정지되었습니다.");
      Label14->setText(QStringLiteral("웹서버시작"));
    }
    // A new start may be on another port: its address is asked again.
    addressLookup_.reset();
    addressAsked_ = addressAnswered_ = addressKnown_ = false;
    serverAddress_.clear();
    UpdateFinishPanel();
  } catch (const std::exception& error) {
    if (!HTTPServer->Active())
      boxes_.Error(this, ServerStartProblem(NumberFieldValue(*SpinEdit1), error, "위의 '서버포트' 칸에서 다른 포트를 고르세요."));
  }
}

void TMainWindow::N1Click() {
  const std::string address = CheckWebAddress(*Http, NumberFieldValue(*SpinEdit1));
  boxes_.Information(this, WebAddressMessage(address));
  if (boxes_.Confirm(this, CopyAddressQuestion)) QGuiApplication::clipboard()->setText(ToQString(address));
}

void TMainWindow::N2Click() {
  // The update works on the folder of the program file this window stands for.
  TUpdateSettings settings = TUpdateSettings::ForThisProgram();
  settings.Folder = std::filesystem::path(programFileName_).parent_path().string() + "/";
  TUpdateDialog dialog(this, boxes_, std::move(settings));
  if (dialog.exec() == QDialog::Accepted) {
    if (!dialog.FolderNotWritable()) boxes_.Information(this, NothingUpdatedText);
    return;
  }
  close();
}

}  // namespace tavrin
