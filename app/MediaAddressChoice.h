// The input page's choice of where WordPress fetches a WordPress export's
// pictures from, as --media-url chooses on the command line: this computer's
// outside address on the server port, the pictures' own addresses on the
// blog site, or an address the user types (where the media folder will be
// uploaded). A choice for a WordPress export only: the page enables it so.
#pragma once

#include <QWidget>
#include <string>

class QComboBox;
class QLineEdit;

namespace tavrin {

class TMediaAddressChoice : public QWidget {
  Q_OBJECT
public:
  enum class TKind { ThisComputer, Original, Typed };

  // Caption: the words beside it, which its inputs are read out by.
  TMediaAddressChoice(QWidget* Parent, const QString& Caption);

  QComboBox* mediaAddressBox = nullptr;  // in TKind's order
  QLineEdit* mediaUrlEdit = nullptr;      // taken only for TKind::Typed

  TKind Kind() const;
  // The job's MediaUrl: empty for this computer's (found when the run
  // starts), MediaUrlOriginal, or the typed address as the command line takes it.
  std::string MediaUrl() const;
};

}  // namespace tavrin
