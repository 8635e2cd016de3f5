// A label or picture that acts as a command when clicked with the left button.
#pragma once

#include <QLabel>

namespace tavrin {

class TClickLabel : public QLabel {
  Q_OBJECT
public:
  explicit TClickLabel(QWidget* Parent = nullptr);

signals:
  void Clicked();

protected:
  void mouseReleaseEvent(QMouseEvent* Event) override;
};

}  // namespace tavrin
