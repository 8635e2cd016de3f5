#include "app/WrappedNote.h"

#include <QResizeEvent>

namespace tavrin {

TWrappedNote::TWrappedNote(const QString& Text, QWidget* Parent) : QLabel(Text, Parent) { setWordWrap(true); }

void TWrappedNote::resizeEvent(QResizeEvent* Event) {
  QLabel::resizeEvent(Event);
  // Only the width decides the lines; a new least height lays the window out
  // again (taller if it must be) and gives the same width back.
  const int needed = heightForWidth(width());
  if (needed > 0 && needed != minimumHeight()) setMinimumHeight(needed);
}

}  // namespace tavrin
