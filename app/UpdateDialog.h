// The update dialog: shows the progress of the update check, which runs on a
// thread of its own so the windows keep painting, and ends with OK when
// nothing was updated or with Cancel once the installer has been started. The
// close box during the check asks whether to stop it; stopped, the dialog ends
// with Cancel and no installer.
#pragma once

#include <QDialog>
#include <atomic>
#include <cstdint>
#include <thread>

#include "app/MessageBoxes.h"
#include "update/UpdateProcedure.h"

class QProgressBar;
class QTimer;

namespace tavrin {

class TUpdateDialog : public QDialog {
  Q_OBJECT
public:
  TUpdateDialog(QWidget* Owner, TMessageBoxes& Boxes, TUpdateSettings Settings);
  ~TUpdateDialog() override;

  QProgressBar* ProgressBar1 = nullptr;
  QTimer* Timer1 = nullptr;

  // Ended because the program's folder may not be written: the box said so already.
  bool FolderNotWritable() const { return folderNotWritable_; }
  bool Running() const { return running_; }

  void reject() override;

protected:
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

private:
  void FormCreate();
  void FormShow();
  void Timer1Timer();
  void IdHTTP1WorkBegin(int64_t Max);
  void IdHTTP1Work(int64_t Count);
  void IdHTTP1WorkEnd();
  void ProcedureDone(const TUpdateOutcome& Outcome);
  // The close box during the check: asks, and stops the check on Yes.
  void AskToStop();

  class TProgressRelay;

  TMessageBoxes& boxes_;
  TUpdateSettings settings_;
  std::thread worker_;
  bool running_ = false;
  bool stopAsked_ = false;
  std::atomic<bool> stop_{false};  // read by the check's thread
  bool folderNotWritable_ = false;
  int64_t scale_ = 1;  // the bar counts in units of this many bytes
};

}  // namespace tavrin
