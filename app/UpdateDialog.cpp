#include "app/UpdateDialog.h"

#include <QCloseEvent>
#include <QPalette>
#include <QProgressBar>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>
#include <climits>

namespace tavrin {

// Hands the client's progress, reported on the worker thread, to the dialog's thread.
class TUpdateDialog::TProgressRelay : public TTransferProgress {
public:
  explicit TProgressRelay(TUpdateDialog* Dialog) : dialog_(Dialog) {}
  void WorkBegin(int64_t Max) override {
    QMetaObject::invokeMethod(dialog_, [d = dialog_, Max] { d->IdHTTP1WorkBegin(Max); }, Qt::QueuedConnection);
  }
  void Work(int64_t Count) override {
    QMetaObject::invokeMethod(dialog_, [d = dialog_, Count] { d->IdHTTP1Work(Count); }, Qt::QueuedConnection);
  }
  void WorkEnd() override {
    QMetaObject::invokeMethod(dialog_, [d = dialog_] { d->IdHTTP1WorkEnd(); }, Qt::QueuedConnection);
  }

private:
  TUpdateDialog* dialog_;
};

TUpdateDialog::TUpdateDialog(QWidget* Owner, TMessageBoxes& Boxes, TUpdateSettings Settings)
    : QDialog(Owner), boxes_(Boxes), settings_(std::move(Settings)) {
  setObjectName(QStringLiteral("frmupdate"));
  setWindowTitle(QStringLiteral("업데이트"));
  // A fixed single border with only the close box.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(496, 102);

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setGeometry((496 - 401) / 2, (102 - 16) / 2, 401, 16);
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(100);
  connect(Timer1, &QTimer::timeout, this, &TUpdateDialog::Timer1Timer);
  FormCreate();
}

TUpdateDialog::~TUpdateDialog() {
  if (worker_.joinable()) worker_.join();
}

void TUpdateDialog::FormCreate() {
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
  setAutoFillBackground(true);
}

void TUpdateDialog::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  if (!Event->spontaneous()) FormShow();
}

void TUpdateDialog::FormShow() { Timer1->start(); }

void TUpdateDialog::Timer1Timer() {
  // Once per dialog.
  disconnect(Timer1, &QTimer::timeout, this, &TUpdateDialog::Timer1Timer);
  Timer1->stop();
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

void TUpdateDialog::IdHTTP1WorkBegin(int64_t Max) {
  scale_ = Max > INT_MAX ? Max / INT_MAX + 1 : 1;
  ProgressBar1->setRange(0, static_cast<int>(Max / scale_));
  ProgressBar1->setValue(0);
}

void TUpdateDialog::IdHTTP1Work(int64_t Count) {
  const int64_t maximum = ProgressBar1->maximum();
  if (maximum > 0) ProgressBar1->setValue(static_cast<int>(std::min(Count / scale_, maximum)));
}

void TUpdateDialog::IdHTTP1WorkEnd() { ProgressBar1->setValue(ProgressBar1->maximum()); }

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
