/*
 * Builds the row of clickable commands, the port field and the menu button, and switches the web
 * server on and off. Clicks on back/stop and on the menu are just passed on through
 * BackOrStopClicked and MoreMenuClicked, while the server command is carried out here by
 * toggleServer, which then emits ServerToggled.
 */
#include "app/ServerStrip.h"

#include <QHBoxLayout>
#include <QSpinBox>
#include <QToolButton>

#include <string>

#include "app/ClickLabel.h"
#include "app/MessageBoxes.h"
#include "app/NumberField.h"
#include "app/Pictures.h"
#include "app/WindowLook.h"
#include "webserver/BackupWebServer.h"
#include "webserver/ServerStartProblem.h"
#include "platform/FirewallNote.h"

namespace tavrin {

TServerStrip::TServerStrip(QWidget* Parent, TMessageBoxes& Boxes, TBackupWebServer& Server)
    : QWidget(Parent), boxes_(Boxes), server_(Server) {
  setFixedHeight(StripHeight);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 4, 10, 4);
  row->setSpacing(6);

  // A command is a picture and a bold caption beside it, either one clicked.
  const auto command = [&](const char* PictureName, const QPixmap& Pixmap, const char* CaptionName,
                           const QString& Text, void (TServerStrip::*Run)()) {
    auto* picture = Named(new TClickLabel(this), PictureName);
    picture->setPixmap(Pixmap);
    auto* caption = Named(new TClickLabel(this), CaptionName);
    caption->setText(Text);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    row->addWidget(picture);
    row->addWidget(caption);
    row->addSpacing(14);
    connect(picture, &TClickLabel::Clicked, this, Run);
    connect(caption, &TClickLabel::Clicked, this, Run);
    // Handed back so that its text can be changed later, as toggleServer does with the server's
    // caption.
    return caption;
  };
  backOrStopCaption = command("backOrStopPicture", BackPicture(), "backOrStopCaption", QStringLiteral("처음으로"),
                              &TServerStrip::BackOrStopClicked);
  serverCaption_ = command("serverPicture", ServerPicture(), "serverCaption", QStringLiteral("웹서버시작"),
                           &TServerStrip::toggleServer);

  const QString portCaption = QStringLiteral("서버포트");
  row->addWidget(Named(new QLabel(portCaption, this), "portCaption"));
  portBox = MakeNumberField(this, "portBox", portCaption, 8080);
  // Room for six digits, one more than the highest port, 65535, needs, plus 30 pixels for the spin
  // box's own parts.
  portBox->setMinimumWidth(portBox->fontMetrics().horizontalAdvance(QStringLiteral("655350")) + 30);
  row->addWidget(portBox);
  row->addStretch(1);

  moreMenuButton = Named(new QToolButton(this), "moreMenuButton");
  moreMenuButton->setText(QStringLiteral("기타 메뉴"));
  moreMenuButton->setAutoRaise(true);
  moreMenuButton->setCursor(Qt::PointingHandCursor);
  connect(moreMenuButton, &QToolButton::clicked, this, &TServerStrip::MoreMenuClicked);
  row->addWidget(moreMenuButton);
  PaintWhite(this);
}

void TServerStrip::toggleServer() {
  // A server that cannot start says why and what to do; the caption keeps its text.
  try {
    // The server's real state decides, not the caption's text.
    if (!server_.Active()) {
      // The port is taken from the field at this moment, and text that is no number gives 0. If
      // Start throws, the success message, the new caption and ServerToggled are all skipped.
      server_.Start(NumberFieldValue(*portBox));
      // The firewall asks once, as the server first listens: said beside that first start.
      boxes_.Information(window(), std::string("시작되었습니다.") + std::string(firewallNoted_ ? "" : FirewallNote()));
      // Set only after a successful start, so a failed first try does not use up the firewall
      // note.
      firewallNoted_ = true;
      serverCaption_->setText(QStringLiteral("웹서버정지"));
    } else {
      server_.Stop();
      boxes_.Information(window(), "정지되었습니다.");
      serverCaption_->setText(QStringLiteral("웹서버시작"));
    }
    // Reached after a start or a stop, once the message box has returned and the caption matches
    // the new state.
    emit ServerToggled();
  } catch (const std::exception& error) {
    if (!server_.Active())
      boxes_.Error(window(), ServerStartProblem(NumberFieldValue(*portBox), error, "위의 '서버포트' 칸에서 다른 포트를 고르세요."));
  }
}

}  // namespace tavrin
