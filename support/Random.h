// The process's random generator for picture names, seeded from the clock.
#pragma once

#include <string>

namespace tavrin {

void Randomize();
// Text with Count random letters from "a" to "y" appended.
std::string AppendRandomLetters(int Count, std::string Text);

}  // namespace tavrin
