// The description dialog: the selected site's hint.
#pragma once

#include <QDialog>

namespace tavrin {

class TSiteHintDialog : public QDialog {
  Q_OBJECT
public:
  TSiteHintDialog(QWidget* Owner, const QString& Hint);
};

}  // namespace tavrin
