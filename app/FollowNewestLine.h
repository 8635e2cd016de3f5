// A log pane that keeps its newest line in view while the user leaves it at
// the end: new lines and a smaller pane (the finish panel appearing) scroll it
// down; once the user scrolls up it stays where they put it, until they
// scroll back to the end.
#pragma once

class QAbstractScrollArea;

namespace tavrin {

void FollowNewestLine(QAbstractScrollArea& Pane);

}  // namespace tavrin
