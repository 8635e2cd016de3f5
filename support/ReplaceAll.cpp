#include "support/ReplaceAll.h"

namespace tavrin {

void ReplaceAll(std::string& Text, std::string_view From, std::string_view To) {
  if (From.empty() || From == To) return;
  for (size_t at = Text.find(From); at != std::string::npos; at = Text.find(From, at + To.size()))
    Text.replace(at, From.size(), To);
}

}  // namespace tavrin
