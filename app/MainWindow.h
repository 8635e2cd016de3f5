// The main window: the banner, the input page and the progress page fed by
// the job's lines, the control strip over them and the window's menu. It
// owns the running job and the backup web server; the work is done by
// tavrin_core.
#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/MessageBoxes.h"

class QAction;
class QMenu;
class QStackedWidget;

namespace tavrin {

class TBackupJob;
class TBackupWebServer;
class TClickLabel;
class THttpClient;
class TInputPage;
class TMessageTarget;
class TProgressPage;
class TServerStrip;
class TSyncMessageTarget;

class TMainWindow : public QWidget {
  Q_OBJECT
public:
  // ProgramFileName is the file whose version the caption shows (the running program).
  explicit TMainWindow(TMessageBoxes& Boxes, std::string ProgramFileName = {});
  ~TMainWindow() override;

  void AddLog(std::string_view Text);
  TMessageBoxes& Boxes() { return boxes_; }
  // Where a job started by this window delivers its lines (from the job's thread).
  TMessageTarget& JobTarget();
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
  // The job's lines and its question, on the window's thread.
  void receiveJobLine(int Message, const std::string& Text);
  // The bar and the times from the running job's numbers.
  void showProgress();

  enum class TClosing { No, AfterJob, Confirmed };
  bool wordPressRun_ = false;  // the running job writes a WordPress export

  TMessageBoxes& boxes_;
  std::string programFileName_;
  std::unique_ptr<TSyncMessageTarget> jobTarget_;
  // The running job, or null.
  std::shared_ptr<TBackupJob> currentJob_;
  // Only the web address checks use it.
  std::unique_ptr<THttpClient> http_;
  std::unique_ptr<TBackupWebServer> webServer_;
  TClosing closing_ = TClosing::No;
  // The user's answer to the job's question, read by the job once its delivery returns.
  std::atomic<bool> replaceAnswer_{false};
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
