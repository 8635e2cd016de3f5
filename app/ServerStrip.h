// The control strip over the top of the pages: back to the input page (or,
// while a job runs, stop it), start and stop the backup web server on the
// port in the port box, and the button that opens the window's menu.
#pragma once

#include <QWidget>

class QSpinBox;
class QToolButton;

namespace tavrin {

class TBackupWebServer;
class TClickLabel;
class TMessageBoxes;

class TServerStrip : public QWidget {
  Q_OBJECT
public:
  // Server is the window's, started and stopped here; Boxes say how that went. Both outlive the strip.
  TServerStrip(QWidget* Parent, TMessageBoxes& Boxes, TBackupWebServer& Server);

  // "처음으로", or "중지하기" while a job runs.
  TClickLabel* backOrStopCaption = nullptr;
  QSpinBox* portBox = nullptr;
  QToolButton* moreMenuButton = nullptr;

signals:
  void BackOrStopClicked();
  void MoreMenuClicked();
  // The server started or stopped.
  void ServerToggled();

private:
  // Starts the server when it is stopped, stops it when it runs.
  void toggleServer();

  TMessageBoxes& boxes_;
  TBackupWebServer& server_;
  TClickLabel* serverCaption_ = nullptr;
  bool firewallNoted_ = false;  // the first start has said what the firewall asks
};

}  // namespace tavrin
