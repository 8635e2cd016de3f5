// The program's three kinds of message box. The window and its dialogs show
// every box through this interface: the program uses Qt's standard boxes
// (TQtMessageBoxes), tests answer them.
#pragma once

#include <string_view>

class QWidget;

namespace tavrin {

class TMessageBoxes {
public:
  virtual ~TMessageBoxes() = default;
  // Information with an OK button.
  virtual void Information(QWidget* Owner, std::string_view Text) = 0;
  // Error with an OK button.
  virtual void Error(QWidget* Owner, std::string_view Text) = 0;
  // Confirmation with Yes and No; true only for Yes.
  virtual bool Confirm(QWidget* Owner, std::string_view Text) = 0;
  // Information with an OK button and a check box captioned Choice; true when
  // it was ticked. Without a box of that kind, the plain information.
  virtual bool InformationWithChoice(QWidget* Owner, std::string_view Text, std::string_view Choice) {
    (void)Choice;
    Information(Owner, Text);
    return false;
  }
};

// Qt's standard message boxes, modal to Owner.
class TQtMessageBoxes : public TMessageBoxes {
public:
  void Information(QWidget* Owner, std::string_view Text) override;
  void Error(QWidget* Owner, std::string_view Text) override;
  bool Confirm(QWidget* Owner, std::string_view Text) override;
  bool InformationWithChoice(QWidget* Owner, std::string_view Text, std::string_view Choice) override;
};

}  // namespace tavrin
