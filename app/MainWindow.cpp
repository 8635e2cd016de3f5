/*
 * Takes a backup from the filled form to the finish panel. Settings fill the form at construction;
 * startBackup checks it, copies it into job parameters and starts a job, whose lines come back
 * through jobTarget_ on the window's thread; endJob reads the outcome, drops the job and makes the
 * window idle again. currentJob_ is the state they share: while it is set, the back button stops
 * the run instead of changing the page, and closing waits for the job's end.
 */
#include "app/MainWindow.h"

#include <optional>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpacerItem>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "app/ClickLabel.h"
#include "app/InputPage.h"
#include "app/LoginCookiesField.h"
#include "app/MediaAddressChoice.h"
#include "app/NumberField.h"
#include "app/OptionsDialog.h"
#include "app/Pictures.h"
#include "app/ProgressPage.h"
#include "app/QtText.h"
#include "app/ServerStrip.h"
#include "app/UpdateDialog.h"
#include "app/WindowLook.h"
#include "frontend/FormatTable.h"
#include "frontend/StartBackup.h"
#include "frontend/SyncJobReceiver.h"
#include "backup/BackupJob.h"
#include "backup/UserSettings.h"
#include "platform/Endpoints.h"
#include "platform/HomeFolder.h"
#include "platform/ProgramFiles.h"
#include "platform/Thread.h"
#include "platform/http/HttpClient.h"
#include "sites/BlogIdInput.h"
#include "sites/SiteTable.h"
#include "support/FormatText.h"
#include "support/ProgressEstimate.h"
#include "formats/wordpress/WordPressUrl.h"
#include "webserver/BackupWebServer.h"
#include "support/MediaUrlOriginal.h"
#include "webserver/MediaUrl.h"
#include "webserver/WebAddressCheck.h"
#include "platform/Utf8Path.h"

namespace tavrin {

namespace {

constexpr int BannerHeight = 90;

// Tasks are queued on the application object, so they run from the event loop of the main thread
// and do not depend on a window being alive.
void InstallMainThreadDispatcher() {
  SetMainThreadDispatcher([](std::function<void()> Task) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(Task), Qt::QueuedConnection);
  });
}

}  // namespace

// An empty ProgramFileName stands for the running program; the name gives the version in the title
// and the folder an update works on. The web server is made first because the progress page and
// the server strip are built with a reference to it.
TMainWindow::TMainWindow(TMessageBoxes& Boxes, std::string ProgramFileName)
    : boxes_(Boxes),
      programFileName_(ProgramFileName.empty() ? ProgramFile() : std::move(ProgramFileName)),
      webServer_(std::make_unique<TBackupWebServer>(THomeFolder::Current().WebRoot())) {
  setObjectName(QStringLiteral("mainWindow"));
  InstallMainThreadDispatcher();
  jobTarget_ = std::make_unique<TSyncJobReceiver>(
      [this](std::function<void()> Task) {
        // Bound to the window: a line still queued when it goes away is dropped.
        QMetaObject::invokeMethod(this, std::move(Task), Qt::QueuedConnection);
      },
      [this](TJobLine Line, const std::string& Text) { receiveJobLine(Line, Text); });
  // The parts must exist before the settings are read, since the settings are written straight
  // into their fields.
  buildParts();
  setUpFromSettings();
}

TMainWindow::~TMainWindow() {
  // A job still running must not outlive the window or deliver to it: release
  // its waiting line, stop it and let its end handler run.
  jobTarget_->Close();
  // Terminate only asks the job to stop. The local event loop keeps queued calls running, so that
  // endJob can clear currentJob_ and emit JobEnded, which ends the loop. The second test covers a
  // job that ended before the loop began: its signal would already be past, and exec would wait
  // forever.
  if (currentJob_) {
    currentJob_->Terminate();
    QEventLoop wait;
    connect(this, &TMainWindow::JobEnded, &wait, &QEventLoop::quit);
    if (currentJob_) wait.exec();
  }
  // The fields are child widgets, which the base class destroys after this body, so they can still
  // be read here.
  saveSettings();
}

TSyncJobReceiver& TMainWindow::JobTarget() { return *jobTarget_; }

// --- building the parts ---

void TMainWindow::buildParts() {
  setWindowIcon(ProgramIcon());
  resize(673, 514);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  bannerPicture_ = Named(new TClickLabel(this), "bannerPicture");
  bannerPicture_->setFixedHeight(BannerHeight);
  // Painted wide enough for any window; it must not hold the window wide.
  bannerPicture_->setPixmap(BannerPicture(1400));
  bannerPicture_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  bannerPicture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  bannerPicture_->setToolTip(QStringLiteral("웹사이트, 메뉴얼, 사용방법 안내"));
  connect(bannerPicture_, &TClickLabel::Clicked, this, &TMainWindow::openHomePage);
  layout->addWidget(bannerPicture_);

  pages_ = Named(new QStackedWidget(this), "pages");
  inputPage_ = Named(new TInputPage(this), "inputPage");
  progressPage_ = Named(new TProgressPage(this, *webServer_), "progressPage");
  // The order fixes the page numbers used elsewhere: 0 is the input page, 1 the progress page.
  pages_->addWidget(inputPage_);
  pages_->addWidget(progressPage_);
  layout->addWidget(pages_, 1);
  // The server strip is in no layout, so the window watches the pages' moves and resizes to carry
  // it along.
  pages_->installEventFilter(this);
  // Enter in the id field starts the backup as the button does.
  connect(inputPage_->blogIdEdit, &QLineEdit::returnPressed, this, &TMainWindow::startBackup);
  connect(inputPage_->startBackupButton, &QPushButton::clicked, this, &TMainWindow::startBackup);
  connect(progressPage_, &TProgressPage::FolderToOpen, this, [this](const std::string& Folder) {
    // A handler set in OpenFolder takes the place of the desktop's own way of opening a folder.
    if (OpenFolder)
      OpenFolder(Folder);
    else
      QDesktopServices::openUrl(QUrl::fromLocalFile(ToQString(Folder)));
  });

  serverStrip_ = Named(new TServerStrip(this, boxes_, *webServer_), "serverStrip");
  connect(serverStrip_, &TServerStrip::BackOrStopClicked, this, &TMainWindow::backOrStop);
  connect(serverStrip_, &TServerStrip::MoreMenuClicked, this, &TMainWindow::showMoreMenu);
  connect(serverStrip_, &TServerStrip::ServerToggled, progressPage_, &TProgressPage::ForgetServerAddress);
  buildMoreMenu();
  // The strip lies over the pages outside any layout: the window's least width
  // must hold it whole too, its port box included. A spacer of its width joins
  // the layout, whose least size then holds the pages' controls as well.
  serverStrip_->ensurePolished();
  // The spacer has no height, so it only sets a least width and takes nothing from the pages.
  layout->addSpacerItem(
      new QSpacerItem(serverStrip_->minimumSizeHint().width(), 0, QSizePolicy::Minimum, QSizePolicy::Fixed));
}

void TMainWindow::buildMoreMenu() {
  moreMenu_ = Named(new QMenu(this), "moreMenu");
  // The menu owns the action; the member function passed in is what a click runs.
  const auto item = [this](const QString& Text, const char* Name, void (TMainWindow::*Run)()) {
    QAction* action = Named(moreMenu_->addAction(Text), Name);
    connect(action, &QAction::triggered, this, Run);
    return action;
  };
  checkWebAddressAction_ = item(QStringLiteral("나의 웹주소 확인"), "checkWebAddressAction", &TMainWindow::checkWebAddress);
  checkUpdateAction_ = item(QStringLiteral("프로그램 업데이트 확인"), "checkUpdateAction", &TMainWindow::checkForUpdate);
  visitHomePageAction_ =
      item(QStringLiteral("Tavrin 웹사이트,블로그 방문"), "visitHomePageAction", &TMainWindow::openHomePage);
  Named(moreMenu_->addSeparator(), "optionsSeparator");
  optionsAction_ = item(QStringLiteral("프로그램 옵션"), "optionsAction", &TMainWindow::showOptions);
}

// --- handlers ---

void TMainWindow::setUpFromSettings() {
  const THomeFolder home = THomeFolder::Current();
  // Loaded before anything below reads Config. saveSettings takes the same fields back from the
  // form when the window is destroyed.
  Config.LoadFromFile(home.ConfigFile());
  inputPage_->datePostsTodayBox->setChecked(Config.PostDateFixToday);
  inputPage_->withPicturesBox->setChecked(Config.WithImages);
  inputPage_->withCommentsBox->setChecked(Config.WithComments);
  inputPage_->loginCookiesField->pathEdit->setText(ToQString(Config.LoginCookiesFile));
  http_ = std::make_unique<THttpClient>();
  QComboBox* siteBox = inputPage_->siteBox;
  // The site's number travels as the item's data, so a saved choice is found by number even if the
  // order of the table changes.
  for (const TSiteEntry& site : Sites()) siteBox->addItem(ToQString(site.Caption), int(site.SiteId));
  // A new user starts on the site as it is today; a saved choice wins.
  const int wantedSite = Config.LastSiteId >= 0 ? Config.LastSiteId : SiteNaverNow;
  // findData gives -1 for a number that is not in the list, and max turns that into 0, the first
  // site. A negative LastSiteId counts as no saved choice and has been replaced by SiteNaverNow
  // before this.
  siteBox->setCurrentIndex(std::max(0, siteBox->findData(wantedSite)));
  home.Prepare();

  PaintWhite(this);
  placeServerStrip();
  setWindowTitle(ToQString(FormatText("Tavrin 블로그 백업,변환,이사 (버젼:%s)", {GetFileVersionText(programFileName_)})));
  pages_->setCurrentIndex(0);
  inputPage_->blogIdEdit->setText(ToQString(Config.LastBlogId));
  // The hint's own box offers to stop it, as the options dialog can.
  if (Config.AlertOnStart &&
      boxes_.InformationWithChoice(this,
                                   "프로그램 변환이 정상적으로 되지 않는다면\r\n"
                                   "[기타메뉴]-[프로그램 업데이트 확인]을 실행하여 프로그램 버젼을 올리시기 바랍니다.",
                                   "다시 보지 않기"))
    Config.AlertOnStart = false;
  // Changes the width alone; the height stays as it is.
  resize(700, height());
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // The frame includes the title bar and borders, and move() places the frame's corner too, so
    // the window is centred as the user sees it. The available area leaves out the taskbar.
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
}

// Closing can take two rounds. The first asks the user; without a job the window closes at once,
// with one the event is refused and closing_ becomes AfterJob. When the job has ended, endJob sets
// Confirmed and closes again, and that round is accepted without a second question.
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
  if (!askToClose()) {
    Event->ignore();
    return;
  }
  if (currentJob_) {
    // Ask the job to stop and close once it has: the window keeps handling the
    // job's lines meanwhile, so neither side waits for the other.
    closing_ = TClosing::AfterJob;
    // closing_ is set before this call, so endJob finds it however soon the job ends.
    currentJob_->Terminate();
    Event->ignore();
    return;
  }
  closing_ = TClosing::Confirmed;
  Event->accept();
}

bool TMainWindow::askToClose() { return boxes_.Confirm(this, "종료하시겠습니까?"); }

void TMainWindow::saveSettings() {
  Config.PostDateFixToday = inputPage_->datePostsTodayBox->isChecked();
  Config.WithImages = inputPage_->withPicturesBox->isChecked();
  Config.WithComments = inputPage_->withCommentsBox->isChecked();
  Config.LoginCookiesFile = ToStdString(inputPage_->loginCookiesField->pathEdit->text().trimmed());
  Config.LastSiteId = inputPage_->siteBox->currentData().toInt();
  // Read the same way as at the start of a backup, so an address left in the field is saved as the
  // id it stands for. An error is not shown here, as the window is going away.
  Config.LastBlogId =
      ReadBlogIdInput(static_cast<uint8_t>(Config.LastSiteId), ToStdString(inputPage_->blogIdEdit->text())).BlogId;
  Config.SaveToFile(THomeFolder::Current().ConfigFile());
}

// The checks run in order: blog id, WordPress picture address, the user's confirmation, then
// CompleteJobParameters. Each of them can return early, and then no job exists and the input page
// stays in view.
void TMainWindow::startBackup() {
  TInputPage& input = *inputPage_;
  const auto siteId = static_cast<uint8_t>(Sites()[static_cast<size_t>(input.siteBox->currentIndex())].SiteId);
  const TBlogIdInput blogId = ReadBlogIdInput(siteId, ToStdString(input.blogIdEdit->text()));
  // Input that cannot be read brings its own message; an empty id without one gets the general
  // message.
  if (!blogId.Error.empty() || blogId.BlogId.empty()) {
    boxes_.Error(this, blogId.Error.empty() ? std::string("블로그아이디를 입력해야 합니다.") : blogId.Error);
    input.blogIdEdit->setFocus();
    return;
  }
  // With nothing selected the index is -1, which max turns into the first format.
  const TFormatEntry& format = Formats()[static_cast<size_t>(std::max(0, input.formatBox->currentIndex()))];
  const TMediaAddressChoice& media = *input.mediaAddressChoice;
  // The format is tested first because the address choice keeps its state while it is disabled: an
  // empty typed address must not block a Markdown backup.
  if (format.Format == TBackupFormat::WordPress && media.Kind() == TMediaAddressChoice::TKind::Typed &&
      media.MediaUrl().empty()) {
    boxes_.Error(this, "워드프레스가 그림을 받아 갈 주소를 입력하세요.");
    media.mediaUrlEdit->setFocus();
    return;
  }
  // A pasted address shows as the id it stands for.
  input.blogIdEdit->setText(ToQString(blogId.BlogId));
  // The question repeats what it asks about.
  const std::string category = ToStdString(input.categoryEdit->text());
  if (!boxes_.Confirm(this, FormatText("사이트: %s\r\n블로그 아이디: %s\r\n카테고리: %s\r\n\r\n"
                                       "입력내용이 모두 맞습니까? 계속 진행할까요?",
                                       {ToStdString(input.siteBox->currentText()), blogId.BlogId,
                                        category.empty() ? std::string("(전체)") : category})))
    return;
  // A copy of the form as it stands now; later edits in the fields do not reach this run.
  TJobParameters parameters;
  // The two radio buttons exclude each other, so reading one is enough.
  parameters.AddToTargetBlog = !input.overwriteButton->isChecked();
  parameters.BlogTitle = ToStdString(input.blogTitleEdit->text());
  parameters.BlogDescription = ToStdString(input.blogDescriptionEdit->text());
  parameters.SiteId = siteId;
  parameters.BlogId = blogId.BlogId;
  parameters.WithImages = input.withPicturesBox->isChecked();
  parameters.WithVideos = input.withVideosBox->isChecked();
  parameters.WithComments = input.withCommentsBox->isChecked();
  parameters.LoginCookiesFile = ToStdString(input.loginCookiesField->pathEdit->text().trimmed());
  parameters.CategoryFilter = ToStdString(input.categoryEdit->text());
  parameters.PostDateFixToday = input.datePostsTodayBox->isChecked();
  parameters.Refresh = input.fetchAgainBox->isChecked();
  parameters.MaxCount = NumberFieldValue(*input.maxCountBox);
  parameters.Format = format.Format;
  // For the other formats MediaUrl keeps its default, whatever the disabled choice still holds.
  if (format.Format == TBackupFormat::WordPress) parameters.MediaUrl = media.MediaUrl();
  // Kept for endJob, so the finish panel goes by the choice this run was started with.
  mediaServedHere_ = media.Kind() == TMediaAddressChoice::TKind::ThisComputer;
  parameters.Markdown = format.Flavour;
  parameters.ServerPort = serverStrip_->portBox->value();
  parameters.OutputPath = ToStdString(input.outputPathEdit->text().trimmed());

  // The questions and notices the start and the run call back with. They are filled in before
  // CompleteJobParameters and StartBackup, which both receive them.
  TBackupStart start;
  // Here everything except a problem goes to the log pane, a status line too, unlike the lines of
  // a running job in receiveJobLine.
  start.Say = [this](TJobLine Line, std::string_view Text) {
    if (Line == TJobLine::Problem)
      progressPage_->AddProblemLine(Text);
    else
      AddLog(Text);
  };
  start.TakeOriginalPictures = [this] { return boxes_.Confirm(this, std::string(MediaUrlOriginalQuestion)); };
  // Asked on the job's thread when the run is done; the answer comes back through the window.
  start.ReplaceLargerBackup = [this](int Previous, int Now, const std::string& Path) {
    const std::string question =
        FormatText("이미 있는 백업파일에는 글이 %d개 있고, 이번 백업에는 %d개 있습니다.\r\n%s\r\n\r\n"
                   "이번 백업으로 바꿀까요? (아니오: 이미 있는 백업파일을 그대로 둡니다)",
                   {Previous, Now, Path});
    // The text is complete before it is handed over and is copied into the task; only the message
    // box itself needs the window.
    return jobTarget_->Ask([this, question] { return boxes_.Confirm(this, question); });
  };
  start.Starting = [this](TBackupJob& Job) {
    // One run, one stretch of lines in each pane, headed by when and what.
    const std::string separator = FormatText(
        "──── %s %s %s ────", {ToStdString(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))),
                               ToStdString(inputPage_->siteBox->currentText()), Job.Parameters().BlogId});
    AddLog(separator);
    progressPage_->AddProblemLine(separator);
    startedAt_.start();
    // Nothing of the run before stays: its count would read as this run's.
    progressPage_->statusLabel->setText(QStringLiteral("........."));
    // A range of 0 to 0 makes Qt show a busy bar, which fits while the number of posts is unknown.
    progressPage_->progressBar->setRange(0, 0);
    progressPage_->timesLabel->clear();
  };
  // The guarded pointer turns null when the window is destroyed, so an end that comes later does
  // nothing.
  start.Ended = [window = QPointer<TMainWindow>(this)] {
    if (window) window->endJob();
  };
  if (!CompleteJobParameters(parameters, *http_, Config, start)) return;
  // The parameters are moved away here, so code below must not read them; endJob takes them from
  // the job.
  currentJob_ = StartBackup(std::move(parameters), jobTarget_.get(), start);
  pages_->setCurrentIndex(1);
  serverStrip_->backOrStopCaption->setText(QStringLiteral("중지하기"));
}

// During a run this only asks for a stop, and the progress page stays in view. Once endJob has
// dropped the job, the same button leads back to the input page.
void TMainWindow::backOrStop() {
  if (currentJob_) {
    currentJob_->Terminate();
    return;
  }
  pages_->setCurrentIndex(0);
}

// Everything the finish panel needs is copied out of the job first, because the job is let go
// before the panel is shown. An empty finishedPath means that no backup was written.
void TMainWindow::endJob() {
  std::string finishedPath;
  bool finishedVouched = false;
  std::vector<std::string> finishedParts;
  std::optional<TWordPressFinish> wordPress;
  if (currentJob_) {
    const TBackupJob& job = *currentJob_;
    finishedPath = job.BackupWritten() ? job.BackupPath() : std::string();
    // A backup split over several files is listed part by part, with the first part standing for
    // the whole: three files give three parts and the path of the first. A single file leaves the
    // list empty and keeps BackupPath().
    if (job.BackupWritten() && job.WrittenFiles().size() > 1) {
      for (const auto& file : job.WrittenFiles()) finishedParts.push_back(file.Path);
      finishedPath = finishedParts.front();
    }
    // A whole run whose check found nothing to lose; a check that finds a loss makes the run one with losses.
    finishedVouched = job.Outcome() == TJobOutcome::Completed && job.Parameters().CheckBackup;
    if (job.Parameters().Format == TBackupFormat::WordPress) {
      const std::string& mediaUrl = job.Parameters().MediaUrl;
      // Asked at the start, the window may have taken the site's own addresses instead.
      wordPress = TWordPressFinish{mediaUrl, mediaServedHere_ && mediaUrl != MediaUrlOriginal};
    }
    // A run that failed made nothing: no bar still busy or full, and a status line that says so.
    if (job.Outcome() == TJobOutcome::Failed) {
      // The bar may still have its busy range of 0 to 0. It needs a real span to stop, and 0 of 1
      // draws it empty.
      progressPage_->progressBar->setRange(0, 1);
      progressPage_->progressBar->setValue(0);
      progressPage_->statusLabel->setText(QStringLiteral("백업하지 못했습니다."));
    }
  }
  if (currentJob_)
    for (const auto& line : LinesAfterBackup(*currentJob_, serverStrip_->portBox->value())) AddLog(line);
  const bool ran = currentJob_ != nullptr;
  // Cleared only after LinesAfterBackup has read the job, and before JobEnded and the queued close
  // below, since the destructor and closeEvent both take a set currentJob_ as a run still going
  // on.
  currentJob_.reset();
  if (ran)
    progressPage_->ShowFinishedRun(std::move(finishedPath), finishedVouched, std::move(finishedParts),
                                   std::move(wordPress));
  else
    progressPage_->UpdateFinishPanel();
  AddLog(JobEndedText);
  serverStrip_->backOrStopCaption->setText(QStringLiteral("처음으로"));
  // Ends the destructor's wait when the window is being destroyed, so the job must already be gone
  // at this point.
  emit JobEnded();
  if (closing_ == TClosing::AfterJob) {
    closing_ = TClosing::Confirmed;
    // Queued, so endJob returns before the window closes; with closing_ at Confirmed the user is
    // not asked again.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
  }
}

void TMainWindow::receiveJobLine(TJobLine Line, const std::string& Text) {
  switch (Line) {
    case TJobLine::Status:
      progressPage_->statusLabel->setText(ToQString(Text));
      // The bar and the times are refreshed by status lines and not by a timer, so they stand
      // still between two of them.
      showProgress();
      break;
    case TJobLine::Log:
      AddLog(Text);
      break;
    case TJobLine::Problem:
      progressPage_->AddProblemLine(Text);
      break;
  }
}

void TMainWindow::showProgress() {
  // A status line queued before the end can arrive after endJob has dropped the job.
  if (!currentJob_) return;
  const auto progress = currentJob_->Progress();
  QProgressBar& bar = *progressPage_->progressBar;
  if (progress.PostsTotal <= 0) {
    bar.setRange(0, 0);  // still looking for posts
    progressPage_->timesLabel->setText(ToQString("지난 시간 " + ElapsedTimeText(startedAt_.elapsed() / 1000)));
    return;
  }
  bar.setRange(0, progress.PostsTotal);
  // QProgressBar ignores a value outside its range: 12 of 10 would leave the bar where it was,
  // while the cap shows it full.
  bar.setValue(std::min(progress.PostsDone, progress.PostsTotal));
  // The timer counts in milliseconds and the division drops the rest, so 65900 is shown as 65
  // seconds.
  std::string times = FormatText("그림 %d개, 지난 시간 ", {progress.Pictures}) + ElapsedTimeText(startedAt_.elapsed() / 1000);
  // Without an estimate the remaining time is left out of the line.
  if (const auto left = EstimateSecondsLeft(progress.PostsDone, progress.PostsTotal, progress.Seconds))
    times += ", 남은 시간 " + RemainingTimeText(*left);
  progressPage_->timesLabel->setText(ToQString(times));
}

void TMainWindow::AddLog(std::string_view Text) { progressPage_->AddLogLine(Text); }

void TMainWindow::openHomePage() { QDesktopServices::openUrl(QUrl(ToQString(HomePageUrl()))); }

void TMainWindow::showMoreMenu() {
  const QToolButton* button = serverStrip_->moreMenuButton;
  // The button's lower left corner in screen coordinates, so the menu drops down from the button.
  moreMenu_->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void TMainWindow::showOptions() {
  TOptionsDialog dialog(this);
  dialog.exec();
}

// Lays the strip over the top of the pages. With a banner of 90 and no margins or spacing, that is
// 90 below the window's top once the layout has run; a call before that is corrected by the next
// move or resize of the pages. Raising it keeps the pages from covering it.
void TMainWindow::placeServerStrip() {
  serverStrip_->setGeometry(0, pages_->y(), pages_->width(), serverStrip_->height());
  serverStrip_->raise();
}

// Only watches: the base class's answer is returned, so the pages still get their event.
bool TMainWindow::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == pages_ && (Event->type() == QEvent::Resize || Event->type() == QEvent::Move)) placeServerStrip();
  return QWidget::eventFilter(Watched, Event);
}

// --- the web address check and the self-update ---

void TMainWindow::checkWebAddress() {
  // The check runs right here on the window's thread, so the message opens only when it has
  // returned.
  const std::string address = CheckWebAddress(*http_, NumberFieldValue(*serverStrip_->portBox));
  boxes_.Information(this, WebAddressMessage(address));
  if (boxes_.Confirm(this, CopyAddressQuestion)) QGuiApplication::clipboard()->setText(ToQString(address));
}

void TMainWindow::checkForUpdate() {
  // The update works on the folder of the program file this window stands for.
  TUpdateSettings settings = TUpdateSettings::ForThisProgram();
  // parent_path drops the last separator, so it is put back: /opt/tavrin/Tavrin gives
  // /opt/tavrin/.
  settings.Folder = Utf8Text(Utf8Path(programFileName_).parent_path()) + "/";
  TUpdateDialog dialog(this, boxes_, std::move(settings));
  // Accepted is the result after which the program goes on running. The message that nothing was
  // updated is left out when the folder could not be written.
  if (dialog.exec() == QDialog::Accepted) {
    if (!dialog.FolderNotWritable()) boxes_.Information(this, NothingUpdatedText);
    return;
  }
  // Goes through closeEvent like any other close, so the user is asked and a running job is
  // stopped first.
  close();
}

}  // namespace tavrin
