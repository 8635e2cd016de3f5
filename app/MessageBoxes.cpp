#include "app/MessageBoxes.h"

#include <QMessageBox>

#include "app/QtText.h"

namespace tavrin {

namespace {
QString BoxTitle() { return QStringLiteral("Tavrin"); }
}  // namespace

void TQtMessageBoxes::Information(QWidget* Owner, std::string_view Text) {
  QMessageBox::information(Owner, BoxTitle(), ToQString(Text), QMessageBox::Ok);
}

void TQtMessageBoxes::Error(QWidget* Owner, std::string_view Text) {
  QMessageBox::critical(Owner, BoxTitle(), ToQString(Text), QMessageBox::Ok);
}

bool TQtMessageBoxes::Confirm(QWidget* Owner, std::string_view Text) {
  return QMessageBox::question(Owner, BoxTitle(), ToQString(Text), QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
         QMessageBox::Yes;
}

}  // namespace tavrin
