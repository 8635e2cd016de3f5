/*
 * Makes spin boxes open to the whole int range and reads them back from their text.
 */
#include "app/NumberField.h"

#include <QSpinBox>
#include <climits>

#include "app/WindowLook.h"

namespace tavrin {

QSpinBox* MakeNumberField(QWidget* Parent, const char* Name, const QString& Caption, int Value) {
  auto* field = NamedInput(new QSpinBox(Parent), Name, Caption);
  // Set before the value: within Qt's default range of 0 to 99, 8080 would become 99.
  field->setRange(INT_MIN, INT_MAX);
  field->setValue(Value);
  return field;
}

int NumberFieldValue(const QSpinBox& Field) {
  bool ok = false;
  // An empty field or a lone minus sign does not parse and gives 0.
  const int value = Field.cleanText().toInt(&ok);
  return ok ? value : 0;
}

}  // namespace tavrin
