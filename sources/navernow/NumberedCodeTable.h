// Code posted as a line-numbered table, as code-colouring tools write it for
// SmartEditor 2: one row, a cell of line numbers 1, 2, ... N, a cell of the
// code's lines, and perhaps a small cell of the tool's mark ("cs").
#pragma once

#include "platform/HtmlDocument.h"

namespace tavrin {

// The cell that holds the code when Table is such a box; none otherwise.
THtmlNode NumberedCodeCell(const THtmlNode& Table);

}  // namespace tavrin
