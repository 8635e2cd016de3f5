// A note under a field that wraps its words. A window's least height counts
// its one-line height only, so a narrow window would cut the note's further
// lines: the note asks for the lines it needs at the width it is given.
#pragma once

#include <QLabel>

namespace tavrin {

class TWrappedNote : public QLabel {
public:
  TWrappedNote(const QString& Text, QWidget* Parent);

protected:
  void resizeEvent(QResizeEvent* Event) override;
};

}  // namespace tavrin
