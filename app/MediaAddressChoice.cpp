/*
 * Joins a drop-down and an address field into one setting for where WordPress gets the pictures.
 * The drop-down's position alone decides the kind; the field counts only for the typed kind, so
 * text left there after switching away stays but is ignored.
 */
#include "app/MediaAddressChoice.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>

#include "app/QtText.h"
#include "app/WindowLook.h"
#include "support/MediaUrlOriginal.h"
#include "webserver/MediaUrl.h"

namespace tavrin {

TMediaAddressChoice::TMediaAddressChoice(QWidget* Parent, const QString& Caption) : QWidget(Parent) {
  auto* line = new QHBoxLayout(this);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(8);
  mediaAddressBox = NamedInput(new QComboBox(this), "mediaAddressBox", Caption);
  // Kind() reads these items back by index, 0 to 2, so their order and its cases must change
  // together.
  mediaAddressBox->addItem(QStringLiteral("이 PC (웹서버)"));
  mediaAddressBox->addItem(QStringLiteral("블로그의 원래 주소"));
  mediaAddressBox->addItem(QStringLiteral("직접 입력"));
  mediaAddressBox->setToolTip(
      QStringLiteral("워드프레스가 그림을 받아 갈 곳: 이 PC의 웹서버, 블로그 사이트의 원래 그림 주소(블로그가 열려 있는 "
                     "동안만), 또는 media 폴더를 올려 둘 주소"));
  line->addWidget(mediaAddressBox);
  mediaUrlEdit = NamedInput(new QLineEdit(this), "mediaUrlEdit", Caption + QStringLiteral(" 직접 입력"));
  mediaUrlEdit->setPlaceholderText(QStringLiteral("https://내.사이트"));
  mediaUrlEdit->setToolTip(QStringLiteral("webroot/media 폴더를 올려 둘 주소: 그림은 이 주소/media/... 에서 받아 갑니다"));
  // The first added item is already selected before the signal below is connected, so the starting
  // state is set by hand.
  mediaUrlEdit->setEnabled(false);
  line->addWidget(mediaUrlEdit, 1);
  connect(mediaAddressBox, &QComboBox::currentIndexChanged, this,
          [this] { mediaUrlEdit->setEnabled(Kind() == TKind::Typed); });
}

TMediaAddressChoice::TKind TMediaAddressChoice::Kind() const {
  // No selection (index -1) also falls to the default, this computer.
  switch (mediaAddressBox->currentIndex()) {
    case 1: return TKind::Original;
    case 2: return TKind::Typed;
    default: return TKind::ThisComputer;
  }
}

std::string TMediaAddressChoice::MediaUrl() const {
  switch (Kind()) {
    case TKind::Original: return std::string(MediaUrlOriginal);
    case TKind::Typed: return MediaUrlAsGiven(ToStdString(mediaUrlEdit->text().trimmed()));
    case TKind::ThisComputer: break;
  }
  return {};
}

}  // namespace tavrin
