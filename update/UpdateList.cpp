/*
 * Turns the text of an update list into entries and judges whether a name may stand for a file in
 * a folder. The parser takes one line at a time and silently drops a line it cannot read in full,
 * so one bad line does not cost the others. It does not judge names: a caller has to pass Name
 * through the checks below before building a path from it.
 */
#include "update/UpdateList.h"

#include "support/SplitByChar.h"

namespace tavrin {

namespace {

// "size=" and plain decimal digits that fit.
std::optional<int64_t> ListedSize(std::string_view Field) {
  constexpr std::string_view Prefix = "size=";
  if (!Field.starts_with(Prefix)) return std::nullopt;
  Field.remove_prefix(Prefix.size());
  // Eighteen digits reach at most 10^18 - 1, below the int64_t limit of about 9.22 * 10^18, so the
  // sum below cannot overflow.
  if (Field.empty() || Field.size() > 18) return std::nullopt;
  int64_t size = 0;
  for (const char c : Field) {
    if (c < '0' || c > '9') return std::nullopt;
    size = size * 10 + (c - '0');
  }
  return size;
}

}  // namespace

std::vector<TUpdateEntry> ParseUpdateList(std::string_view Text) {
  std::vector<TUpdateEntry> entries;
  std::vector<std::string> fields;
  while (!Text.empty()) {
    const size_t cut = Text.find_first_of("\r\n");
    const std::string_view line = Text.substr(0, cut);
    if (cut == std::string_view::npos) {
      Text = {};
    } else {
      // CR LF is taken as one line end: with CR at index 1 and LF at 2, next is 3.
      const size_t next = Text[cut] == '\r' && cut + 1 < Text.size() && Text[cut + 1] == '\n' ? cut + 2 : cut + 1;
      Text.remove_prefix(next);
    }
    if (line.starts_with('#')) continue;
    fields.clear();
    SplitByChar(line, fields, ',');
    if (fields.size() < 3) continue;
    TUpdateEntry entry;
    bool known = true;
    // A repeated "downgrade" falls through to ListedSize, which gives nothing, so the whole line
    // is dropped.
    for (size_t i = 3; i < fields.size() && known; ++i) {
      if (fields[i] == "downgrade" && !entry.Downgrade) {
        entry.Downgrade = true;
      } else if (const auto size = ListedSize(fields[i]); size && !entry.Size) {
        entry.Size = size;
      } else {
        known = false;  // a field this reader does not know, or one given twice
      }
    }
    if (!known) continue;
    entry.Name = std::move(fields[0]);
    entry.Version = std::move(fields[1]);
    entry.Url = std::move(fields[2]);
    entries.push_back(std::move(entry));
  }
  return entries;
}

bool IsNameInsideFolder(std::string_view Name) {
  if (Name.empty()) return false;
  if (Name.find(':') != std::string_view::npos || Name.find('\0') != std::string_view::npos) return false;
  const auto separator = [](char c) { return c == '/' || c == '\\'; };
  if (separator(Name.front()) || separator(Name.back())) return false;  // absolute, UNC, or a folder
  // Without this test "a/b/.." would pass with depth 1, although it names a folder.
  size_t last = Name.size();
  while (last > 0 && !separator(Name[last - 1])) --last;
  if (Name.substr(last) == "." || Name.substr(last) == "..") return false;
  int depth = 0;
  // Depth follows the walk: "a/../b" goes 1, 0, 1 and passes, while "a/../../b" reaches -1 and is
  // refused.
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
