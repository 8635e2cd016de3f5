// The main window: the input page, the progress page fed by the job's lines,
// the control strip and its pop-up menu. Widgets hold the handlers and nothing
// else; the work is done by tavrin_core.
#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/MessageBoxes.h"
#include "backup/JobLine.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QSplitter;
class QStackedWidget;
class QToolBar;
class QToolButton;

namespace tavrin {

class TAddressLookup;
class TBackupWebServer;
class TClickLabel;
class THttpClient;
class TSyncJobReceiver;
class TBackupJob;

// A number field's value: its text read as an integer, 0 when it is none.
int NumberFieldValue(const QSpinBox& Field);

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

  // Controls, named as in the window's layout.
  TClickLabel* Image1 = nullptr;
  QToolBar* ToolBar1 = nullptr;
  QToolBar* ToolBar2 = nullptr;
  QStackedWidget* PageControl1 = nullptr;
  QWidget* TabSheet1 = nullptr;
  QWidget* TabSheet2 = nullptr;
  QWidget* Panel1 = nullptr;
  QLabel* Label2 = nullptr;
  // Posts done of those found, and the time so far and the time left.
  QProgressBar* ProgressBar1 = nullptr;
  QLabel* Label21 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QSplitter* Splitter1 = nullptr;
  QPlainTextEdit* Memo3 = nullptr;
  QWidget* Panel4 = nullptr;
  TClickLabel* Image2 = nullptr;
  TClickLabel* Label13 = nullptr;
  TClickLabel* Image3 = nullptr;
  TClickLabel* Label14 = nullptr;
  QLabel* Label15 = nullptr;
  QSpinBox* SpinEdit1 = nullptr;
  QToolButton* SpeedButton1 = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* N1 = nullptr;
  QAction* N2 = nullptr;
  QAction* N3 = nullptr;
  QAction* N4 = nullptr;
  QAction* N5 = nullptr;
  QWidget* Panel2 = nullptr;
  QRadioButton* RadioButton1 = nullptr;
  QRadioButton* RadioButton2 = nullptr;
  QLabel* Label3 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QComboBox* ComboBoxFormat = nullptr;
  TClickLabel* Label12 = nullptr;
  QLineEdit* Edit3 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QLineEdit* Edit4 = nullptr;
  // Where the backup goes; empty = the usual place.
  QLineEdit* Edit5 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QCheckBox* CheckBox2 = nullptr;
  QSpinBox* SpinEdit2 = nullptr;
  QPushButton* Button1 = nullptr;
  // What the last run made, on the progress page once it has ended: the
  // file's path with "폴더 열기", the import URL with "주소 복사", and what the
  // target blog needs to reach it.
  QWidget* Panel5 = nullptr;
  QLabel* Label17 = nullptr;
  QPushButton* Button2 = nullptr;
  QLabel* Label18 = nullptr;
  QPushButton* Button3 = nullptr;
  QLabel* Label19 = nullptr;
  // Opens a folder in the desktop's file manager; tests put their own here.
  std::function<void(const std::string& Folder)> OpenFolder;
  QCheckBox* CheckBox3 = nullptr;  // fetch every post again, not what an earlier run kept

  // The running job, or null.
  std::shared_ptr<TBackupJob> CurrentJob;
  // Only the web address check uses these two.
  std::unique_ptr<THttpClient> Http;
  std::vector<std::string> PageLines;
  // The backup web server over webroot, stopped until Image3 starts it.
  std::unique_ptr<TBackupWebServer> HTTPServer;

signals:
  // After JobDone has run.
  void JobEnded();

protected:
  void closeEvent(QCloseEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void BuildControls();
  QWidget* BuildControlStrip();
  QWidget* BuildInputPage();
  QWidget* BuildProgressPage();
  void BuildPopupMenu();

  void FormCreate();
  bool FormCloseQuery();
  void FormDestroy();
  void Button1Click();
  void Image2Click();
  void Image1Click();
  void N3Click();
  void SpeedButton1Click();
  void Label12Click();
  void N5Click();
  void PageControl1Resize();
  // Web server, web address check and update check.
  void Image3Click();
  void N1Click();
  void N2Click();

  void JobDone();
  void Button2Click();
  void Button3Click();
  // Fills the finish panel from the last backup, the server's state and its address.
  void UpdateFinishPanel();
  // The job's lines, on the window's thread.
  void ReceiveJobLine(TJobLine Line, const std::string& Text);
  // The bar and the times from the running job's numbers.
  void ShowProgress();

  enum class TClosing { No, AfterJob, Confirmed };

  TMessageBoxes& boxes_;
  std::string programFileName_;
  std::unique_ptr<TSyncJobReceiver> jobTarget_;
  TClosing closing_ = TClosing::No;
  QElapsedTimer startedAt_;  // the running job's start
  // The last run's backup (empty when it made none), and whether its check vouched for it.
  std::string finishedPath_;
  bool finishedVouched_ = false;
  // The address the maker's service names for the running server; looked up
  // in the background once there is a backup to give a URL for.
  std::unique_ptr<TAddressLookup> addressLookup_;
  bool addressAsked_ = false;
  bool addressAnswered_ = false;
  bool addressKnown_ = false;
  std::string serverAddress_;
};

}  // namespace tavrin
