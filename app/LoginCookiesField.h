// The choice of the owner's login cookies file ("로그인 쿠키 파일"): its path,
// a button that opens the file chooser, and a link to how a browser exports
// the file. Only the path is ever kept; the run reads the cookies itself.
#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace tavrin {

class TLoginCookiesField : public QWidget {
  Q_OBJECT
public:
  TLoginCookiesField(QWidget* Parent, const QString& Caption);

  QLineEdit* pathEdit = nullptr;
  QPushButton* chooseButton = nullptr;

  // How to export the file, as the link shows it.
  static QString ExportHint();

private:
  void choose();
  void showHint();
};

}  // namespace tavrin
