/*
 * Lays out a job's status row, two text panes and a finish panel that stays hidden until a run has
 * left a file. ShowFinishedRun stores the result, and UpdateFinishPanel redraws the panel from the
 * stored fields and the server's present state, so it can be called again whenever either changes.
 * For a backup the running server can show, it also starts one address lookup, whose answer calls
 * UpdateFinishPanel again. WordPress exports branch off before that lookup.
 */
#include "app/ProgressPage.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <filesystem>

#include "app/AddressLookup.h"
#include "app/FollowNewestLine.h"
#include "app/QtText.h"
#include "app/WindowLook.h"
#include "app/WrappedNote.h"
#include "platform/HomeFolder.h"
#include "support/FormatText.h"
#include "support/MediaUrlOriginal.h"
#include "webserver/BackupWebServer.h"
#include "webserver/MediaUrl.h"
#include "webserver/ImportUrl.h"
#include "platform/Utf8Path.h"

namespace tavrin {

namespace {

constexpr int LogLineLimit = 1000;

// Long lines are scrolled sideways instead of wrapped. Both scroll bars are shown permanently, so
// the visible area does not change size when the text outgrows it.
QPlainTextEdit* MakePane(QWidget* Parent, const char* Name) {
  auto* pane = Named(new QPlainTextEdit(Parent), Name);
  pane->setReadOnly(true);
  // Lines are only ever appended: no undo history to grow with them.
  pane->setUndoRedoEnabled(false);
  pane->setFrameShape(QFrame::NoFrame);
  pane->setLineWrapMode(QPlainTextEdit::NoWrap);
  pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FollowNewestLine(*pane);
  return pane;
}

}  // namespace

TProgressPage::TProgressPage(QWidget* Parent, const TBackupWebServer& Server) : QWidget(Parent), server_(Server) {
  auto* column = new QVBoxLayout(this);
  // The top margin keeps the page's content clear of the control strip, which lies over this area.
  column->setContentsMargins(0, StripHeight, 0, 0);
  column->setSpacing(0);

  auto* statusPanel = Named(new QWidget(this), "statusPanel");
  statusPanel->setFixedHeight(66);
  auto* statusRow = new QHBoxLayout(statusPanel);
  statusRow->setContentsMargins(14, 0, 14, 0);
  statusLabel = Named(new QLabel(QStringLiteral("........."), statusPanel), "statusLabel");
  auto* statusColumn = new QVBoxLayout;
  statusColumn->setSpacing(2);
  statusColumn->addWidget(statusLabel);
  auto* barRow = new QHBoxLayout;
  progressBar = Named(new QProgressBar(statusPanel), "progressBar");
  // The bar needs a real range even before the first numbers: with 0 to 0 Qt would show its busy
  // animation instead of an empty bar.
  progressBar->setRange(0, 1);
  progressBar->setValue(0);
  progressBar->setFormat(QStringLiteral("%v/%m"));
  timesLabel = Named(new QLabel(statusPanel), "timesLabel");
  barRow->addWidget(progressBar, 1);
  barRow->addWidget(timesLabel);
  statusColumn->addLayout(barRow);
  statusRow->addLayout(statusColumn);
  column->addWidget(statusPanel);
  PaintWhite(statusPanel);

  auto* panes = Named(new QSplitter(Qt::Vertical, this), "paneSplitter");
  logPane_ = MakePane(panes, "logPane");
  // The oldest lines go one by one as new ones come: the run's last steps stay in view.
  logPane_->setMaximumBlockCount(LogLineLimit);
  problemPane_ = MakePane(panes, "problemPane");
  panes->addWidget(logPane_);
  panes->addWidget(problemPane_);
  // Extra height goes to the log when the window grows; the problem pane keeps its own.
  panes->setStretchFactor(0, 1);
  panes->setStretchFactor(1, 0);
  panes->setSizes({300, 107});
  column->addWidget(panes, 1);

  finishPanel_ = Named(new QWidget(this), "finishPanel");
  PaintWhite(finishPanel_);
  auto* finish = new QGridLayout(finishPanel_);
  finish->setContentsMargins(14, 6, 14, 6);
  finish->setHorizontalSpacing(8);
  finish->setVerticalSpacing(4);
  finish->setColumnStretch(0, 1);
  // A long path or URL must not widen the page past the window: it is cut at
  // the right and shown whole in its tooltip, the buttons stay in view. The
  // sentences below it wrap.
  backupPathLabel_ = Named(new QLabel(finishPanel_), "backupPathLabel");
  backupPathLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  backupPathLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  auto* openFolderButton = Named(new QPushButton(QStringLiteral("폴더 열기"), finishPanel_), "openFolderButton");
  // finishedPath_ is read at the time of the click, so the button follows the latest run without
  // being connected again.
  connect(openFolderButton, &QPushButton::clicked, this,
          [this] { emit FolderToOpen(Utf8Text(Utf8Path(finishedPath_).parent_path())); });
  importUrlLabel_ = Named(new TWrappedNote(QString(), finishPanel_), "importUrlLabel");
  importUrlLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  importUrlLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  copyUrlButton_ = Named(new QPushButton(QStringLiteral("주소 복사"), finishPanel_), "copyUrlButton");
  connect(copyUrlButton_, &QPushButton::clicked, this, &TProgressPage::copyImportUrl);
  reachNote_ = Named(new TWrappedNote(QString(), finishPanel_), "reachNote");
  reachNote_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  reachNote_->setStyleSheet(QString::fromLatin1(TealStyle));
  // A WordPress export in parts: which files, and that they go in one after another.
  partsNote_ = Named(new TWrappedNote(QString(), finishPanel_), "partsNote");
  partsNote_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  partsNote_->setVisible(false);
  finish->addWidget(backupPathLabel_, 0, 0);
  finish->addWidget(openFolderButton, 0, 1);
  finish->addWidget(partsNote_, 1, 0, 1, 2);
  finish->addWidget(importUrlLabel_, 2, 0);
  finish->addWidget(copyUrlButton_, 2, 1);
  finish->addWidget(reachNote_, 3, 0, 1, 2);
  finishPanel_->setVisible(false);
  column->addWidget(finishPanel_);
}

// Defined here, where TAddressLookup is a complete type, which deleting it through the unique_ptr
// requires.
TProgressPage::~TProgressPage() = default;

void TProgressPage::AddLogLine(std::string_view Text) {
  logPane_->appendPlainText(ToQString(Text));
}

void TProgressPage::AddProblemLine(std::string_view Text) { problemPane_->appendPlainText(ToQString(Text)); }

// All four fields are replaced together, so nothing of an earlier run, such as its parts or its
// WordPress address, shows beside the new file.
void TProgressPage::ShowFinishedRun(std::string Path, bool Vouched, std::vector<std::string> Parts,
                                    std::optional<TWordPressFinish> WordPress) {
  finishedPath_ = std::move(Path);
  finishedVouched_ = Vouched;
  finishedParts_ = std::move(Parts);
  finishedWordPress_ = std::move(WordPress);
  UpdateFinishPanel();
}

// With the flags cleared, the next update that needs the address asks for it anew. That can be the
// update at the end of this very method, if the server is running and a served backup is on show.
void TProgressPage::ForgetServerAddress() {
  addressLookup_.reset();
  addressAsked_ = addressAnswered_ = addressKnown_ = false;
  serverAddress_.clear();
  UpdateFinishPanel();
}

// The URL is kept as a property of the button because the label's text can hold more than the URL:
// the readable file name or a warning.
void TProgressPage::copyImportUrl() { QGuiApplication::clipboard()->setText(copyUrlButton_->property("url").toString()); }

// Goes through the possible states in order and returns at the first that applies: no file, a
// WordPress export, a file outside the blog folder, a stopped server, an address not yet answered.
// Only past all of them is there an import URL to show.
void TProgressPage::UpdateFinishPanel() {
  finishPanel_->setVisible(!finishedPath_.empty());
  if (finishedPath_.empty()) return;
  const std::filesystem::path path = Utf8Path(finishedPath_);
  // Windows users read and copy paths with backslashes.
  const QString shownPath = QDir::toNativeSeparators(ToQString(finishedPath_));
  backupPathLabel_->setText(QStringLiteral("백업파일: ") + shownPath);
  backupPathLabel_->setToolTip(shownPath);
  partsNote_->setVisible(finishedParts_.size() > 1);
  if (finishedParts_.size() > 1)
    partsNote_->setText(ToQString(FormatText(
        "워드프레스 파일을 %d개로 나누었습니다 (%s 부터 %s 까지). 001 부터 차례대로 하나씩, 앞 파일을 다 가져온 뒤 "
        "다음 파일을 가져오세요.",
        {static_cast<int>(finishedParts_.size()), std::filesystem::path(finishedParts_.front()).filename().string(),
         std::filesystem::path(finishedParts_.back()).filename().string()})));
  // Reset before the branches, so an early return leaves no active copy button or note from the
  // previous state. The branches that have an address enable the button again.
  copyUrlButton_->setEnabled(false);
  reachNote_->clear();
  // Comes before the folder and server checks because this file is uploaded by hand, so neither
  // decides whether it can be imported.
  if (finishedWordPress_) {
    ShowWordPressFinish(*finishedWordPress_);
    return;
  }
  // The server shows only what lies in webroot/blog.
  const bool served = path.parent_path() == Utf8Path(THomeFolder::Current().BlogFolder()).parent_path();
  // Only the direct parent is compared. With a folder name ending in a separator, webroot/blog/
  // and webroot/blog/a.xml both give webroot/blog, while a file one folder deeper does not match.
  if (!served) {
    importUrlLabel_->setText(QStringLiteral("이 백업파일은 webroot/blog 밖에 있어 웹서버가 보여 주지 않습니다."));
    return;
  }
  if (!server_.Active()) {
    importUrlLabel_->setText(QStringLiteral("웹서버를 시작하면(위의 '웹서버시작') 가져올 블로그에 줄 주소가 여기에 나옵니다."));
    return;
  }
  const int port = server_.Port();
  // The flag is set before the lookup is made, so further updates during the wait do not start a
  // second one.
  if (!addressAsked_) {
    addressAsked_ = true;
    addressLookup_ = std::make_unique<TAddressLookup>(this, port, [this](const std::string& Address) {
      addressAnswered_ = true;
      addressKnown_ = IsUrlHost(Address);
      serverAddress_ = Address;
      // Must run before the log line below, which reads the URL this update stores on the button.
      UpdateFinishPanel();
      if (server_.Active() && !finishedPath_.empty())
        AddLogLine("가져올 블로그에 줄 주소: " + ToStdString(copyUrlButton_->property("url").toString()));
    });
  }
  if (!addressAnswered_) {
    importUrlLabel_->setText(QStringLiteral("가져올 블로그에 줄 웹주소를 확인하는 중입니다..."));
    return;
  }
  const std::string file = Utf8Text(path.filename());
  const std::string url = ImportUrl(addressKnown_ ? serverAddress_ : "127.0.0.1", port, file);
  copyUrlButton_->setProperty("url", ToQString(url));
  // The encoded name beside the one the user knows.
  std::string shown = url;
  // Compares what follows the URL's last slash with the file name. If both are a.xml nothing is
  // added; if encoding changed the name, the readable one follows on a second line.
  if (url.substr(url.rfind('/') + 1) != file) shown += "\n(" + file + ")";
  if (!addressKnown_) shown += "  (외부 웹주소를 확인하지 못했습니다: 기타 메뉴 → 나의 웹주소 확인)";
  importUrlLabel_->setText(ToQString(shown));
  importUrlLabel_->setToolTip(ToQString(url));
  copyUrlButton_->setEnabled(true);
  reachNote_->setText(ToQString(
      FormatText("가져올 블로그가 이 PC의 포트 %d 에 접속할 수 있어야 합니다(공유기를 쓰면 그 포트를 이 PC로 포트 포워딩하세요).",
                 {port}) +
      (finishedVouched_ ? " 이 백업파일은 검사에서 모두 가져올 수 있다고 확인되었습니다." : "")));
}

// WordPress takes the file as an upload, not from an address: the panel says
// where to upload it and gives the address its importer fetches the pictures
// from, which is what must be reachable while it runs.
void TProgressPage::ShowWordPressFinish(const TWordPressFinish& WordPress) {
  // The label is shared with the import URL, whose tooltip may remain from an earlier run.
  importUrlLabel_->setToolTip(QString());
  importUrlLabel_->setText(QStringLiteral(
      "워드프레스 관리자 화면의 도구 → 가져오기 → WordPress 에서 이 파일을 올리세요 ('폴더 열기'로 파일이 있는 폴더를 엽니다)."));
  std::string vouched = finishedVouched_ ? " 이 백업파일은 검사에서 모두 가져올 수 있다고 확인되었습니다." : "";
  // The pictures keep their own addresses on the blog here, so there is nothing to copy and the
  // button stays disabled as UpdateFinishPanel left it.
  if (WordPress.MediaUrl == MediaUrlOriginal) {
    reachNote_->setText(ToQString(std::string(MediaUrlOriginalNote) + vouched));
    return;
  }
  // The join relies on MediaUrl having no slash at its end. The same text is copied by the button
  // and shown in the note.
  const std::string mediaUrl = WordPress.MediaUrl + "/media/";
  copyUrlButton_->setProperty("url", ToQString(mediaUrl));
  copyUrlButton_->setEnabled(true);
  std::string note = "워드프레스가 그림을 받아 갈 주소: " + mediaUrl + " — ";
  // The server's state and port matter only when this computer serves the pictures. They are read
  // at each update, so the advice changes between starting the server and keeping it on.
  if (!WordPress.ServedHere)
    note += "webroot/media 폴더를 이 주소에 올린 뒤 가져오세요.";
  else if (server_.Active())
    note += FormatText("가져오는 동안 웹서버를 켜 두세요. 워드프레스가 이 PC의 포트 %d 에 접속할 수 있어야 합니다.",
                       {server_.Port()});
  else
    note += "가져오기 전에 웹서버를 시작하세요(위의 '웹서버시작'), 가져오는 동안 켜 두세요.";
  reachNote_->setText(ToQString(note + vouched));
}

}  // namespace tavrin
