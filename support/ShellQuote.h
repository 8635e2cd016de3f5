// A word for a POSIX shell command line that the user copies and runs:
// single-quoted, so no character in it (blanks, $, `, ;, a quote) can change
// what the command does.
#pragma once

#include <string>
#include <string_view>

namespace tavrin {

// 'Text', each ' inside written as '\''.
std::string ShellQuote(std::string_view Text);

}  // namespace tavrin
