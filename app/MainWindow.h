// The main window: the banner, the input page and the progress page fed by
// the job's lines, the control strip over them and the window's menu. It
// owns the running job and the backup web server; the work is done below the
// window, in frontend/ and the layers it stands on.
#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/MessageBoxes.h"
#include "backup/JobLine.h"

class QAction;
class QMenu;
class QStackedWidget;

namespace tavrin {

class TBackupJob;
class TBackupWebServer;
class TClickLabel;
class THttpClient;
class TInputPage;
class TProgressPage;
class TServerStrip;
class TSyncJobReceiver;

class TMainWindow : public QWidget {
  Q_OBJECT
public:
  // ProgramFileName is the file whose version the caption shows (the running program).
  explicit TMainWindow(TMessageBoxes& Boxes, std::string ProgramFileName = {});
  ~TMainWindow() override;

  void AddLog(std::string_view Text);
  TMessageBoxes& Boxes() { return boxes_; }
  // Where a job started by this window delivers its lines (from the job's thread).
  TSyncJobReceiver& JobTarget();
  bool JobRunning() const { return currentJob_ != nullptr; }
  // The backup web server over webroot, stopped until the strip starts it.
  const TBackupWebServer& WebServer() const { return *webServer_; }

  // Opens a folder in the desktop's file manager; tests put their own here.
  std::function<void(const std::string& Folder)> OpenFolder;

signals:
  // After the job's end has been shown.
  void JobEnded();

protected:
  void closeEvent(QCloseEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void buildParts();
  void buildMoreMenu();

  // Loads the settings into the inputs, shows the start-up hint and places the window.
  void setUpFromSettings();
  bool askToClose();
  // Keeps the inputs the next start shows.
  void saveSettings();
  void startBackup();
  // Stops the running job, or without one goes back to the input page.
  void backOrStop();
  void openHomePage();
  void showMoreMenu();
  void showOptions();
  // The strip lies over the pages' top, as wide as they are.
  void placeServerStrip();
  void checkWebAddress();
  void checkForUpdate();

  void endJob();
  // The job's lines, on the window's thread.
  void receiveJobLine(TJobLine Line, const std::string& Text);
  // The bar and the times from the running job's numbers.
  void showProgress();

  enum class TClosing { No, AfterJob, Confirmed };

  TMessageBoxes& boxes_;
  std::string programFileName_;
  std::unique_ptr<TSyncJobReceiver> jobTarget_;
  // The running job, or null.
  std::shared_ptr<TBackupJob> currentJob_;
  // The running WordPress export's pictures are served by this computer (its outside address was chosen).
  bool mediaServedHere_ = false;
  // Only the web address checks use it.
  std::unique_ptr<THttpClient> http_;
  std::unique_ptr<TBackupWebServer> webServer_;
  TClosing closing_ = TClosing::No;
  QElapsedTimer startedAt_;  // the running job's start

  TClickLabel* bannerPicture_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  TInputPage* inputPage_ = nullptr;
  TProgressPage* progressPage_ = nullptr;
  TServerStrip* serverStrip_ = nullptr;
  QMenu* moreMenu_ = nullptr;
  QAction* checkWebAddressAction_ = nullptr;
  QAction* checkUpdateAction_ = nullptr;
  QAction* visitHomePageAction_ = nullptr;
  QAction* optionsAction_ = nullptr;
};

}  // namespace tavrin
