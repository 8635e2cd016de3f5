// The options dialog: the two settings that have no check box on the main window.
#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;
class QTabWidget;

namespace tavrin {

class TOptionsDialog : public QDialog {
  Q_OBJECT
public:
  explicit TOptionsDialog(QWidget* Owner);

  QTabWidget* PageControl1 = nullptr;
  QCheckBox* c_deletefilecancel = nullptr;
  QCheckBox* c_alertstart = nullptr;
  QPushButton* Button1 = nullptr;  // "확인"
  QPushButton* Button2 = nullptr;  // "취소"

private:
  void FormCreate();
  void Button1Click();
};

}  // namespace tavrin
