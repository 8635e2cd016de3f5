// tavrin: the desktop program.
#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/MessageBoxes.h"
#include "app/MainWindow.h"
#include "platform/Endpoints.h"
#include "platform/ReplaceFile.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("tavrin"));
  QApplication::setDesktopFileName(QStringLiteral("tavrin"));
  // Every text the user sees is Korean, Qt's own (edit menus, dialogs) included.
  // A copy unpacked from its zip has them beside the program.
  QTranslator qtTexts;
  const QLocale korean(QLocale::Korean, QLocale::SouthKorea);
  if (qtTexts.load(korean, QStringLiteral("qtbase"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      qtTexts.load(korean, QStringLiteral("qtbase"), QStringLiteral("_"),
                   QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))))
    QApplication::installTranslator(&qtTexts);
  // The program file an update had to set aside while it still ran.
  tavrin::RemoveReplacedFiles(tavrin::ProgramFolder());
  // "updatecomplete", given by the installer after an update, starts the program
  // like any other start: no argument is looked at.
  tavrin::TQtMessageBoxes boxes;
  tavrin::TMainWindow window(boxes);
  window.show();
  return QApplication::exec();
}
