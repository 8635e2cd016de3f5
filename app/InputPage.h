// The input page: what to back up (site, blog id, category, count), what the
// backup becomes and where it goes, and the button that starts it. The
// window reads the fields when a backup starts; each is named by its role.
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace tavrin {

class TClickLabel;
class TLoginCookiesField;
class TMediaAddressChoice;

class TInputPage : public QWidget {
  Q_OBJECT
public:
  explicit TInputPage(QWidget* Parent);

  // Overwrite or add: a choice for a Tattertools blog only.
  QWidget* overwriteOrAddPanel = nullptr;
  QRadioButton* overwriteButton = nullptr;
  QRadioButton* addButton = nullptr;
  QComboBox* siteBox = nullptr;
  QComboBox* formatBox = nullptr;
  // Where WordPress fetches the pictures: a WordPress export's choice only.
  TMediaAddressChoice* mediaAddressChoice = nullptr;
  QLineEdit* blogIdEdit = nullptr;
  QLineEdit* blogTitleEdit = nullptr;
  QLineEdit* blogDescriptionEdit = nullptr;
  QLineEdit* categoryEdit = nullptr;
  QCheckBox* withPicturesBox = nullptr;
  QCheckBox* withVideosBox = nullptr;  // today's Naver's own videos as files
  QCheckBox* withCommentsBox = nullptr;
  // The owner's login cookies file, for non-public posts; empty: public posts only.
  TLoginCookiesField* loginCookiesField = nullptr;
  QCheckBox* datePostsTodayBox = nullptr;
  QSpinBox* maxCountBox = nullptr;
  // Where the backup goes; empty = the usual place.
  QLineEdit* outputPathEdit = nullptr;
  QPushButton* startBackupButton = nullptr;
  // Fetch every post again, not what an earlier run kept.
  QCheckBox* fetchAgainBox = nullptr;

private:
  // The selected site's hint, in a dialog of its own.
  void showSiteHint();
};

}  // namespace tavrin
