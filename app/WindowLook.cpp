#include "app/WindowLook.h"

#include <QPalette>

namespace tavrin {

void PaintWhite(QWidget* Widget) {
  QPalette palette = Widget->palette();
  palette.setColor(QPalette::Window, Qt::white);
  Widget->setPalette(palette);
  Widget->setAutoFillBackground(true);
}

}  // namespace tavrin
