/*
 * Makes and recognises the file names of an export split into numbered parts, and the XML comments
 * those parts carry. WxrPartPath puts a number into a name and ParseWxrPartPath takes it out,
 * proving each guess by building the path again, so a change to one changes what the other
 * accepts. FindWxrParts uses both to list a folder. The marks come in pairs too: a writer gives
 * the whole comment, its reader takes only the text between the delimiters.
 */
#include "formats/wordpress/WxrPartNames.h"


#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>

#include "platform/Utf8Path.h"

namespace tavrin {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view WordPressSuffix = ".wordpress.xml";
// Neither mark word begins with the other, so starts_with is enough to tell the two marks apart.
constexpr std::string_view MarkWord = "tavrin-wxr-parts:";
constexpr std::string_view LeftOutWord = "tavrin-wxr-left-out:";

// Where the number goes in the path: before the suffix that follows it.
size_t SuffixStart(std::string_view Path) {
  // Tested first because this suffix has two dots; the search for the last dot would put the
  // number between ".wordpress" and ".xml".
  if (Path.ends_with(WordPressSuffix)) return Path.size() - WordPressSuffix.size();
  const size_t slash = Path.find_last_of("/\\");
  const size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  const size_t dot = Path.rfind('.');
  // A dot in a folder name or at the very start of the file name is no extension: for
  // "my.dir/export" and ".export" the number goes at the end.
  return dot != std::string_view::npos && dot > nameStart ? dot : Path.size();
}

// The whole text must be a number from 1 up; empty text, "3a", "0" and a number too large for int
// all give none.
std::optional<int> ReadNumber(std::string_view Text) {
  int number = 0;
  const auto [end, ec] = std::from_chars(Text.data(), Text.data() + Text.size(), number);
  if (ec != std::errc() || end != Text.data() + Text.size() || number < 1) return std::nullopt;
  return number;
}

}  // namespace

std::string WxrPartPath(std::string_view WholePath, int Number) {
  const size_t at = SuffixStart(WholePath);
  char digits[16];
  // At least three digits, so part 7 is ".007" and part 1000 is ".1000". The buffer has room for
  // any int.
  std::snprintf(digits, sizeof digits, ".%03d", Number);
  return std::string(WholePath.substr(0, at)) + digits + std::string(WholePath.substr(at));
}

std::optional<TWxrPartName> ParseWxrPartPath(std::string_view Path) {
  const size_t slash = Path.find_last_of("/\\");
  const size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  // Each dotted run of digits in the name may be the number; the name
  // WxrPartPath makes back from it says which one is.
  std::optional<TWxrPartName> found;
  // In "blog.2024.001.wordpress.xml", taking out 2024 and building again gives
  // "blog.001.2024.wordpress.xml", which differs; taking out 001 gives the same path back, so the
  // number is 1. Building again also rejects needless zeros, as in ".0012".
  for (size_t dot = Path.find('.', nameStart); dot != std::string_view::npos; dot = Path.find('.', dot + 1)) {
    size_t end = dot + 1;
    while (end < Path.size() && Path[end] >= '0' && Path[end] <= '9') ++end;
    if (end - dot - 1 < 3 || (end < Path.size() && Path[end] != '.')) continue;
    const auto number = ReadNumber(Path.substr(dot + 1, end - dot - 1));
    if (!number) continue;
    TWxrPartName name{std::string(Path.substr(0, dot)) + std::string(Path.substr(end)), *number};
    if (WxrPartPath(name.WholePath, name.Number) == Path) found = std::move(name);
  }
  return found;
}

std::vector<std::string> FindWxrParts(const std::string& WholePath) {
  std::vector<std::pair<int, std::string>> parts;
  const fs::path whole = Utf8Path(WholePath);
  const std::string wholeName = Utf8Text(whole.filename());
  std::error_code ec;
  // A bare file name has no parent path, so the current folder is searched. A folder that cannot
  // be opened gives an empty list.
  for (fs::directory_iterator entry(whole.has_parent_path() ? whole.parent_path() : fs::path("."), ec), last;
       !ec && entry != last; entry.increment(ec)) {
    const auto name = ParseWxrPartPath(Utf8Text(entry->path().filename()));
    std::error_code kind;
    // The file type has its own error code, because an error in ec would end the walk. Paths are
    // built from WholePath, so they keep the folder as the caller wrote it.
    if (name && name->WholePath == wholeName && entry->is_regular_file(kind))
      parts.emplace_back(name->Number, WxrPartPath(WholePath, name->Number));
  }
  // Sorted by number, since by name ".1000" would come before ".999".
  std::sort(parts.begin(), parts.end());
  std::vector<std::string> paths;
  for (auto& [number, path] : parts) paths.push_back(std::move(path));
  return paths;
}

std::string WxrLastPartMark(int Count) { return "<!-- " + std::string(MarkWord) + " " + std::to_string(Count) + " -->\n"; }

std::optional<int> ReadWxrLastPartMark(std::string_view CommentText) {
  while (!CommentText.empty() && CommentText.front() == ' ') CommentText.remove_prefix(1);
  while (!CommentText.empty() && CommentText.back() == ' ') CommentText.remove_suffix(1);
  if (!CommentText.starts_with(MarkWord)) return std::nullopt;
  CommentText.remove_prefix(MarkWord.size());
  while (!CommentText.empty() && CommentText.front() == ' ') CommentText.remove_prefix(1);
  return ReadNumber(CommentText);
}

std::string WxrLeftOutMark(int First, int Last) {
  return "<!-- " + std::string(LeftOutWord) + " " + std::to_string(First) + "-" + std::to_string(Last) + " -->\n";
}

std::optional<std::pair<int, int>> ReadWxrLeftOutMark(std::string_view CommentText) {
  while (!CommentText.empty() && CommentText.front() == ' ') CommentText.remove_prefix(1);
  while (!CommentText.empty() && CommentText.back() == ' ') CommentText.remove_suffix(1);
  if (!CommentText.starts_with(LeftOutWord)) return std::nullopt;
  CommentText.remove_prefix(LeftOutWord.size());
  while (!CommentText.empty() && CommentText.front() == ' ') CommentText.remove_prefix(1);
  // Sought only after the mark word is removed, as that word has dashes of its own. "4-6" gives 4
  // and 6, "5-5" a single post, and "6-4" none.
  const size_t dash = CommentText.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  const auto first = ReadNumber(CommentText.substr(0, dash));
  const auto last = ReadNumber(CommentText.substr(dash + 1));
  if (!first || !last || *last < *first) return std::nullopt;
  return std::make_pair(*first, *last);
}

}  // namespace tavrin
