#include "update/UpdateList.h"

#include "support/Ufunction.h"

namespace tavrin {

std::vector<TUpdateEntry> ParseUpdateList(std::string_view Text) {
  std::vector<TUpdateEntry> entries;
  std::vector<std::string> fields;
  while (!Text.empty()) {
    const size_t cut = Text.find_first_of("\r\n");
    const std::string_view line = Text.substr(0, cut);
    if (cut == std::string_view::npos) {
      Text = {};
    } else {
      const size_t next = Text[cut] == '\r' && cut + 1 < Text.size() && Text[cut + 1] == '\n' ? cut + 2 : cut + 1;
      Text.remove_prefix(next);
    }
    if (line.starts_with('#')) continue;
    fields.clear();
    SplitByChar(line, fields, ',');
    const bool downgrade = fields.size() == 4 && fields[3] == "downgrade";
    if (fields.size() != 3 && !downgrade) continue;
    entries.push_back({std::move(fields[0]), std::move(fields[1]), std::move(fields[2]), downgrade});
  }
  return entries;
}

bool IsNameInsideFolder(std::string_view Name) {
  if (Name.empty()) return false;
  if (Name.find(':') != std::string_view::npos || Name.find('\0') != std::string_view::npos) return false;
  const auto separator = [](char c) { return c == '/' || c == '\\'; };
  if (separator(Name.front()) || separator(Name.back())) return false;  // absolute, UNC, or a folder
  size_t last = Name.size();
  while (last > 0 && !separator(Name[last - 1])) --last;
  if (Name.substr(last) == "." || Name.substr(last) == "..") return false;
  int depth = 0;
  while (!Name.empty()) {
    size_t cut = 0;
    while (cut < Name.size() && !separator(Name[cut])) ++cut;
    const std::string_view segment = Name.substr(0, cut);
    if (segment == "..") {
      if (--depth < 0) return false;
    } else if (!segment.empty() && segment != ".") {
      ++depth;
    }
    Name.remove_prefix(cut < Name.size() ? cut + 1 : cut);
  }
  return depth > 0;
}

bool IsInstallableName(std::string_view Name) {
  return IsNameInsideFolder(Name) && Name.find_first_of("/\\") == std::string_view::npos && Name != ".";
}

}  // namespace tavrin
