#include "platform/CountTextInFile.h"

#include <fstream>

namespace tavrin {

int CountTextInFile(const std::string& Path, std::string_view Text) {
  std::ifstream file(Path, std::ios::binary);
  if (!file || Text.empty()) return -1;
  std::string text;
  std::string piece(size_t{1} << 20, '\0');
  int count = 0;
  while (file) {
    file.read(piece.data(), static_cast<std::streamsize>(piece.size()));
    const auto got = static_cast<size_t>(file.gcount());
    if (got == 0) break;
    text.append(piece, 0, got);
    size_t next = 0;
    for (size_t at = text.find(Text); at != std::string::npos; at = text.find(Text, next)) {
      ++count;
      next = at + Text.size();
    }
    // What may begin the next occurrence is carried over, no more.
    const size_t keep = std::min(text.size() - next, Text.size() - 1);
    text.erase(0, text.size() - keep);
  }
  return count;
}

}  // namespace tavrin
