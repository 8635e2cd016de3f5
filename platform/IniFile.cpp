#include "platform/IniFile.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "platform/FileStream.h"
#include "platform/ReplaceFile.h"
#include "support/AsciiText.h"

namespace tavrin {

namespace {


// "[name]" gives name; anything else nothing.
std::optional<std::string_view> SectionName(std::string_view Line) {
  Line = TrimBlanks(Line);
  if (Line.size() < 2 || Line.front() != '[') return std::nullopt;
  const size_t close = Line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  // Text after the bracket is ignored: "[ Main ] x" gives "Main".
  return TrimBlanks(Line.substr(1, close - 1));
}

// Both are views into the parsed line, valid only while that line is neither changed nor freed.
struct KeyLine {
  std::string_view Key;
  std::string_view Value;
};

std::optional<KeyLine> ParseKeyLine(std::string_view Line) {
  const std::string_view trimmed = TrimBlanks(Line);
  if (trimmed.empty() || trimmed.front() == ';') return std::nullopt;
  // The first '=' splits the line, so "a=b=c" gives key "a" and value "b=c".
  const size_t eq = Line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return KeyLine{TrimBlanks(Line.substr(0, eq)), TrimBlanks(Line.substr(eq + 1))};
}

}  // namespace

TIniFile::TIniFile(std::string FileName) : fileName_(std::move(FileName)) {
  std::ifstream in(fileName_, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    // getline takes off only the LF; the CR must go too, since UpdateFile ends each line with CR
    // LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines_.push_back(line);
  }
}

std::optional<std::string> TIniFile::ReadString(std::string_view Section, std::string_view Key) const {
  bool inSection = false;
  for (const auto& line : lines_) {
    if (const auto name = SectionName(line)) {
      inSection = EqualsNoCase(*name, Section);
      continue;
    }
    if (!inSection) continue;
    if (const auto entry = ParseKeyLine(line); entry && EqualsNoCase(entry->Key, Key)) {
      std::string_view value = entry->Value;
      // One matching pair of quotes is taken off; the size test keeps a lone quote character from
      // counting as both ends.
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
      return std::string(value);
    }
  }
  return std::nullopt;
}

void TIniFile::WriteString(std::string_view Section, std::string_view Key, std::string_view Value) {
  const std::string entry = std::string(Key) + "=" + std::string(Value);
  bool inSection = false;
  // Keeps this value when the section runs to the end of the file.
  size_t sectionEnd = lines_.size();
  bool found = false;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (const auto name = SectionName(lines_[i])) {
      if (inSection) {
        sectionEnd = i;
        break;
      }
      inSection = EqualsNoCase(*name, Section);
      found = found || inSection;
      continue;
    }
    if (!inSection) continue;
    if (const auto line = ParseKeyLine(lines_[i]); line && EqualsNoCase(line->Key, Key)) {
      lines_[i] = entry;
      return;
    }
  }
  if (!found) {
    lines_.push_back("[" + std::string(Section) + "]");
    lines_.push_back(entry);
    return;
  }
  // New keys go after the section's last non-blank line.
  size_t at = sectionEnd;
  while (at > 0 && TrimBlanks(lines_[at - 1]).empty()) --at;
  // With "[A]", "x=1", "", "[B]" and a new key for A, sectionEnd is 3 and at becomes 2, so the
  // blank line still parts the sections.
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), entry);
}

void TIniFile::UpdateFile() const {
  std::string text;
  for (const auto& line : lines_) text += line + "\r\n";
  // Written beside it and renamed over it, so a failed write never loses the old file.
  const std::string temporary = fileName_ + ".new";
  try {
    SaveBytesToFile(temporary, text);
  } catch (...) {
    std::remove(temporary.c_str());
    throw;
  }
  std::error_code error;
  ReplaceFileByRename(temporary, fileName_, error);
  if (error) {
    std::remove(temporary.c_str());
    throw std::runtime_error("설정 파일을 저장할 수 없습니다: " + fileName_ + " (" + error.message() + ")");
  }
}

std::optional<long long> ParseIniInteger(std::string_view Value) {
  Value = TrimBlanks(Value);
  // std::from_chars accepts a minus sign but no plus sign.
  if (!Value.empty() && Value.front() == '+') Value.remove_prefix(1);
  long long number = 0;
  const auto [end, error] = std::from_chars(Value.data(), Value.data() + Value.size(), number);
  // For "12x" the parse stops at 'x', short of the end, so there is no result; a number too large
  // for long long sets error.
  if (Value.empty() || error != std::errc() || end != Value.data() + Value.size()) return std::nullopt;
  return number;
}

}  // namespace tavrin
