// Whether the program's error output is a terminal, where a status line may be
// rewritten in place.
#pragma once

namespace tavrin {

bool StderrIsTerminal();

}  // namespace tavrin
