// Overwrites a text's bytes before its memory goes back, for secrets that
// must not outlive their use in a freed block.
#pragma once

#include <string>

namespace tavrin {

inline void WipeText(std::string& Text) noexcept {
  // Through a volatile pointer, so the stores are not dropped as dead.
  volatile char* bytes = Text.data();
  for (size_t i = 0; i < Text.size(); ++i) bytes[i] = 0;
  Text.clear();
}

}  // namespace tavrin
