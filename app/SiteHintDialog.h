// The description dialog: the selected site's hint.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace tavrin {

class TSiteHintDialog : public QDialog {
  Q_OBJECT
public:
  explicit TSiteHintDialog(QWidget* Owner);

  QPlainTextEdit* Memo1 = nullptr;
  QPushButton* Button1 = nullptr;
};

}  // namespace tavrin
