/*
 * Shows the program's message boxes through one helper that builds a QMessageBox, gives its
 * buttons Korean captions, runs it and returns the button pressed. The public methods choose the
 * icon, the buttons and the default, and turn the answer into a plain result. exec runs a nested
 * event loop, so queued calls, a job's messages among them, may be handled while a box is open.
 */
#include "app/MessageBoxes.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QMessageBox>

#include "app/QtText.h"

namespace tavrin {

namespace {

// Korean button captions whatever translations the system has.
QMessageBox::StandardButton Show(QWidget* Owner, QMessageBox::Icon Icon, std::string_view Text,
                                 QMessageBox::StandardButtons Buttons, QMessageBox::StandardButton Default,
                                 std::string_view Choice = {}, bool* Ticked = nullptr) {
  QMessageBox box(Icon, QStringLiteral("Tavrin"), ToQString(Text), Buttons, Owner);
  // The box owns its check box; it is read before the box goes.
  if (Ticked != nullptr) box.setCheckBox(new QCheckBox(ToQString(Choice)));
  box.setDefaultButton(Default);
  const struct {
    QMessageBox::StandardButton Button;
    const char16_t* Caption;
  } captions[] = {{QMessageBox::Ok, u"확인"}, {QMessageBox::Yes, u"예(&Y)"}, {QMessageBox::No, u"아니요(&N)"}};
  // box.button gives null for a button this box was not made with, so an OK box takes the first
  // caption and passes over the other two.
  for (const auto& caption : captions)
    if (QAbstractButton* button = box.button(caption.Button)) button->setText(QString::fromUtf16(caption.Caption));
  const auto answer = static_cast<QMessageBox::StandardButton>(box.exec());
  if (Ticked != nullptr) *Ticked = box.checkBox()->isChecked();
  return answer;
}

}  // namespace

void TQtMessageBoxes::Information(QWidget* Owner, std::string_view Text) {
  Show(Owner, QMessageBox::Information, Text, QMessageBox::Ok, QMessageBox::Ok);
}

void TQtMessageBoxes::Error(QWidget* Owner, std::string_view Text) {
  Show(Owner, QMessageBox::Critical, Text, QMessageBox::Ok, QMessageBox::Ok);
}

bool TQtMessageBoxes::InformationWithChoice(QWidget* Owner, std::string_view Text, std::string_view Choice) {
  bool ticked = false;
  Show(Owner, QMessageBox::Information, Text, QMessageBox::Ok, QMessageBox::Ok, Choice, &ticked);
  return ticked;
}

bool TQtMessageBoxes::Confirm(QWidget* Owner, std::string_view Text) {
  // Esc and the title bar's close button count as No here, so leaving the box does not confirm.
  return Show(Owner, QMessageBox::Question, Text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
         QMessageBox::Yes;
}

}  // namespace tavrin
