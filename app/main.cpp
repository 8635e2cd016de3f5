// tavrin: the desktop program.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/MessageBoxes.h"
#include "app/MainWindow.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("tavrin"));
  QApplication::setDesktopFileName(QStringLiteral("tavrin"));
  // Every text the user sees is Korean, Qt's own (edit menus, dialogs) included.
  QTranslator qtTexts;
  if (qtTexts.load(QLocale(QLocale::Korean, QLocale::SouthKorea), QStringLiteral("qtbase"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtTexts);
  // "updatecomplete", given by the installer after an update, starts the program
  // like any other start: no argument is looked at.
  tavrin::TQtMessageBoxes boxes;
  tavrin::TMainWindow window(boxes);
  window.show();
  return QApplication::exec();
}
