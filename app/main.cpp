// tavrin: the desktop program.
#include <QApplication>

#include "app/MessageBoxes.h"
#include "app/Ufrmmain.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("tavrin"));
  QApplication::setDesktopFileName(QStringLiteral("tavrin"));
  // "updatecomplete", given by the installer after an update, starts the program
  // like any other start: no argument is looked at.
  tavrin::TQtMessageBoxes boxes;
  tavrin::Tfrmmain window(boxes);
  window.show();
  return QApplication::exec();
}
