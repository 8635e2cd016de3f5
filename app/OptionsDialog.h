// The options dialog: the two settings that have no check box on the main window.
#pragma once

#include <QDialog>

class QCheckBox;

namespace tavrin {

class TOptionsDialog : public QDialog {
  Q_OBJECT
public:
  explicit TOptionsDialog(QWidget* Owner);

private:
  // "확인": the boxes become the settings.
  void saveSettingsAndAccept();

  QCheckBox* deleteFileOnCancelBox_ = nullptr;
  QCheckBox* alertOnStartBox_ = nullptr;
};

}  // namespace tavrin
