// The window's number fields: any integer, read as the user left the text.
#pragma once

class QSpinBox;
class QString;
class QWidget;

namespace tavrin {

// A field with no minimum or maximum, named and captioned as NamedInput does.
QSpinBox* MakeNumberField(QWidget* Parent, const char* Name, const QString& Caption, int Value);
// A number field's value: its text read as an integer, 0 when it is none.
int NumberFieldValue(const QSpinBox& Field);

}  // namespace tavrin
