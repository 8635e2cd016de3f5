// The progress page: the running job's status line, bar and times, the log
// and problem panes, and once a run has ended the finish panel: the file's
// path with "폴더 열기", the import URL with "주소 복사", and what the target
// blog needs to reach it; for a WordPress export, which takes an upload, the
// upload in WordPress and the pictures' address WordPress must reach instead.
#pragma once

#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <string_view>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace tavrin {

class TAddressLookup;
class TBackupWebServer;

// What the finish panel says of a finished WordPress export: the address its
// pictures start with (or MediaUrlOriginal), and whether this computer's web
// server is what serves them.
struct TWordPressFinish {
  std::string MediaUrl;
  bool ServedHere = false;
};

class TProgressPage : public QWidget {
  Q_OBJECT
public:
  // Server is the window's, whose state and port the import URL follows; it outlives the page.
  TProgressPage(QWidget* Parent, const TBackupWebServer& Server);
  ~TProgressPage() override;

  // The job's last status, and posts done of those found with the time so far and the time left.
  QLabel* statusLabel = nullptr;
  QProgressBar* progressBar = nullptr;
  QLabel* timesLabel = nullptr;

  // A line at the end of the log, which is emptied once it holds more than its limit.
  void AddLogLine(std::string_view Text);
  // A line at the end of the problem list, which has no limit.
  void AddProblemLine(std::string_view Text);
  // Shows what the last run made: Path empty when it made none; Vouched when its check found nothing lost.
  // Parts: the files of a WordPress export in parts, in import order (Path is the first); empty for one file.
  // WordPress: set for a WordPress export.
  void ShowFinishedRun(std::string Path, bool Vouched, std::vector<std::string> Parts = {},
                       std::optional<TWordPressFinish> WordPress = std::nullopt);
  // The server started or stopped: a new start may be on another port, so its address is asked again.
  void ForgetServerAddress();
  // Shows the last run's backup, the server's state and its address as they are now.
  void UpdateFinishPanel();

signals:
  // "폴더 열기": the folder of the last backup.
  void FolderToOpen(const std::string& Folder);

private:
  void copyImportUrl();
  // The panel's lines for a WordPress export.
  void ShowWordPressFinish(const TWordPressFinish& WordPress);

  const TBackupWebServer& server_;
  QPlainTextEdit* logPane_ = nullptr;
  QPlainTextEdit* problemPane_ = nullptr;
  QWidget* finishPanel_ = nullptr;
  QLabel* backupPathLabel_ = nullptr;
  QLabel* importUrlLabel_ = nullptr;
  QPushButton* copyUrlButton_ = nullptr;
  QLabel* reachNote_ = nullptr;
  QLabel* partsNote_ = nullptr;
  // The last run's backup (empty when it made none), and whether its check vouched for it.
  std::string finishedPath_;
  bool finishedVouched_ = false;
  std::vector<std::string> finishedParts_;
  std::optional<TWordPressFinish> finishedWordPress_;
  // The address the maker's service names for the running server; looked up
  // in the background once there is a backup to give a URL for.
  std::unique_ptr<TAddressLookup> addressLookup_;
  bool addressAsked_ = false;
  bool addressAnswered_ = false;
  bool addressKnown_ = false;
  std::string serverAddress_;
};

}  // namespace tavrin
