#include "app/ClickLabel.h"

#include <QMouseEvent>

namespace tavrin {

TClickLabel::TClickLabel(QWidget* Parent) : QLabel(Parent) { setCursor(Qt::PointingHandCursor); }

void TClickLabel::mouseReleaseEvent(QMouseEvent* Event) {
  // Released over the label, as a button would count it.
  if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint())) emit Clicked();
  QLabel::mouseReleaseEvent(Event);
}

}  // namespace tavrin
