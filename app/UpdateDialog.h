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

  // Ended because the program's folder may not be written: the box said so already.
  bool FolderNotWritable() const { return folderNotWritable_; }
  bool Running() const { return running_; }

  void reject() override;

protected:
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

private:
  // Runs the check on its thread, once, a moment after the dialog shows.
  void startCheck();
  // The download's size, bytes so far and end, from the check's client.
  void beginDownload(int64_t Max);
  void showDownloaded(int64_t Count);
  void endDownload();
  void ProcedureDone(const TUpdateOutcome& Outcome);
  // The close box during the check: asks, and stops the check on Yes.
  void AskToStop();

  class TProgressRelay;

  QProgressBar* downloadBar_ = nullptr;
  QTimer* startDelay_ = nullptr;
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
