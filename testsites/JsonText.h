// A text as a JSON string, as the stand-ins' answers write it.
#pragma once

#include <string>
#include <string_view>

namespace tavrin::testsites {

inline std::string JsonText(std::string_view Text) {
  std::string out = "\"";
  for (char c : Text) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

}  // namespace tavrin::testsites
