#include "app/UpdateDialog.h"

#include <QCloseEvent>
#include <QProgressBar>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>
#include <climits>

#include "app/WindowLook.h"

namespace tavrin {

// Hands the client's progress, reported on the worker thread, to the dialog's thread.
class TUpdateDialog::TProgressRelay : public TTransferProgress {
public:
  explicit TProgressRelay(TUpdateDialog* Dialog) : dialog_(Dialog) {}
  void WorkBegin(int64_t Max) override {
    QMetaObject::invokeMethod(dialog_, [d = dialog_, Max] { d->beginDownload(Max); }, Qt::QueuedConnection);
  }
  void Work(int64_t Count) override {
    QMetaObject::invokeMethod(dialog_, [d = dialog_, Count] { d->showDownloaded(Count); }, Qt::QueuedConnection);
  }
  void WorkEnd() override {
    QMetaObject::invokeMethod(dialog_, [d = dialog_] { d->endDownload(); }, Qt::QueuedConnection);
  }

private:
  TUpdateDialog* dialog_;
};

TUpdateDialog::TUpdateDialog(QWidget* Owner, TMessageBoxes& Boxes, TUpdateSettings Settings)
    : QDialog(Owner), boxes_(Boxes), settings_(std::move(Settings)) {
  setObjectName(QStringLiteral("updateDialog"));
  setWindowTitle(QStringLiteral("업데이트"));
  // A fixed single border with only the close box.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(496, 102);

  downloadBar_ = Named(new QProgressBar(this), "downloadBar");
  downloadBar_->setGeometry((496 - 401) / 2, (102 - 16) / 2, 401, 16);
  downloadBar_->setTextVisible(false);
  downloadBar_->setRange(0, 100);
  downloadBar_->setValue(0);

  startDelay_ = Named(new QTimer(this), "startDelay");
  startDelay_->setInterval(100);
  connect(startDelay_, &QTimer::timeout, this, &TUpdateDialog::startCheck);
  PaintWhite(this);
}

TUpdateDialog::~TUpdateDialog() {
  if (worker_.joinable()) worker_.join();
}

void TUpdateDialog::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  if (!Event->spontaneous()) startDelay_->start();
}

void TUpdateDialog::startCheck() {
  // Once per dialog.
  disconnect(startDelay_, &QTimer::timeout, this, &TUpdateDialog::startCheck);
  startDelay_->stop();
  running_ = true;
  worker_ = std::thread([this, settings = settings_] {
    TProgressRelay relay(this);
    TUpdateOutcome outcome = RunUpdateProcedure(settings, &relay, [this] { return stop_.load(); });
    QMetaObject::invokeMethod(
        this, [this, outcome = std::move(outcome)] { ProcedureDone(outcome); }, Qt::QueuedConnection);
  });
}

void TUpdateDialog::ProcedureDone(const TUpdateOutcome& Outcome) {
  if (worker_.joinable()) worker_.join();
  running_ = false;
  if (stopAsked_) {
    // Stopped on the user's word: nothing more to say, and no installer.
    QDialog::reject();
    return;
  }
  switch (Outcome.Result) {
    case TUpdateResult::NothingToUpdate:
      accept();
      break;
    case TUpdateResult::FolderNotWritable:
      folderNotWritable_ = true;
      boxes_.Information(this, Outcome.Message);
      accept();
      break;
    case TUpdateResult::Downloaded:
      boxes_.Information(this, UpdatedText);
      StartInstaller(settings_.Folder);
      QDialog::reject();
      break;
    case TUpdateResult::Failed:
      // The dialog stays until the user closes it.
      boxes_.Error(this, Outcome.Message);
      break;
  }
}

void TUpdateDialog::beginDownload(int64_t Max) {
  scale_ = Max > INT_MAX ? Max / INT_MAX + 1 : 1;
  downloadBar_->setRange(0, static_cast<int>(Max / scale_));
  downloadBar_->setValue(0);
}

void TUpdateDialog::showDownloaded(int64_t Count) {
  const int64_t maximum = downloadBar_->maximum();
  if (maximum > 0) downloadBar_->setValue(static_cast<int>(std::min(Count / scale_, maximum)));
}

void TUpdateDialog::endDownload() { downloadBar_->setValue(downloadBar_->maximum()); }

void TUpdateDialog::AskToStop() {
  if (stopAsked_) return;
  if (!boxes_.Confirm(this, StopCheckQuestion)) return;
  // The check may have ended while the box was open.
  if (!running_) {
    QDialog::reject();
    return;
  }
  stopAsked_ = true;
  stop_ = true;
}

// The close box (and Escape) during the check ask whether to stop it; after a failure they end the dialog.
void TUpdateDialog::closeEvent(QCloseEvent* Event) {
  if (running_) {
    Event->ignore();
    AskToStop();
    return;
  }
  QDialog::closeEvent(Event);
}

void TUpdateDialog::reject() {
  if (running_) {
    AskToStop();
    return;
  }
  QDialog::reject();
}

}  // namespace tavrin
