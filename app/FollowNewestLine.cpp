#include "app/FollowNewestLine.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <memory>

namespace tavrin {

void FollowNewestLine(QAbstractScrollArea& Pane) {
  QScrollBar* bar = Pane.verticalScrollBar();
  // Whether the view was at the end before the range changed: a view that
  // grows its range (lines added, the pane made smaller) keeps its top line,
  // so the end is lost unless it is taken back here.
  auto atEnd = std::make_shared<bool>(bar->value() >= bar->maximum());
  QObject::connect(bar, &QScrollBar::valueChanged, bar,
                   [bar, atEnd](int Value) { *atEnd = Value >= bar->maximum(); });
  QObject::connect(bar, &QScrollBar::rangeChanged, bar, [bar, atEnd](int, int Maximum) {
    if (*atEnd)
      bar->setValue(Maximum);
    else
      *atEnd = bar->value() >= Maximum;
  });
}

}  // namespace tavrin
