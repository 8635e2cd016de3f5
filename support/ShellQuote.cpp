#include "support/ShellQuote.h"

namespace tavrin {

std::string ShellQuote(std::string_view Text) {
  std::string quoted = "'";
  for (const char c : Text) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'";
}

}  // namespace tavrin
