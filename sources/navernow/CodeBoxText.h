// The text of a code box as its author typed it: a line for each line break,
// paragraph, division or list item, tabs kept, no-break spaces as blanks, and
// nothing of a colouring tool's credit link.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/HtmlDocument.h"

namespace tavrin {

// Node's code text, its lines ending in '\n'; linear in the node's size. Below
// a fixed depth an element gives its text as it stands. At most MaxNodes nodes
// are read; Whole, when given, tells whether that was all of them.
std::string CodeBoxText(const THtmlNode& Node, size_t MaxNodes = SIZE_MAX, bool* Whole = nullptr);

// The language a code box names by a "language-NAME" class on itself or an
// element inside it; empty when it names none or the name is no plain word.
std::string CodeBoxLanguage(const THtmlNode& Node);

}  // namespace tavrin
