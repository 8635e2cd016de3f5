#include "formats/PostLinkTable.h"

#include <vector>

#include "support/AsciiText.h"

namespace tavrin {

namespace {

bool IsLetter(char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z'); }

// An href's value as the browser reads it: the ampersand's entity is the only
// one an address of a post holds.
std::string DecodeAmpersands(std::string_view Value) {
  std::string out;
  out.reserve(Value.size());
  for (size_t i = 0; i < Value.size(); ++i) {
    if (Value[i] == '&' && Value.substr(i, 5) == "&amp;") {
      out += '&';
      i += 4;
    } else if (Value[i] == '&' && Value.substr(i, 5) == "&#38;") {
      out += '&';
      i += 4;
    } else {
      out += Value[i];
    }
  }
  return out;
}

// The code of a Markdown body: each run of backticks that is no escape opens
// code up to the next run of the same length, as the converter writes both
// code spans and fenced blocks. Ranges are [first, second).
std::vector<std::pair<size_t, size_t>> CodeRanges(std::string_view Text) {
  struct TRun {
    size_t Start, Length;
  };
  std::vector<TRun> runs;
  for (size_t i = 0; i < Text.size();) {
    if (Text[i] != '`') {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < Text.size() && Text[end] == '`') ++end;
    runs.push_back({i, end - i});
    i = end;
  }
  // Each run's next run of the same length, found from the back.
  std::vector<size_t> next(runs.size(), runs.size());
  std::unordered_map<size_t, size_t> lastOfLength;
  for (size_t k = runs.size(); k-- > 0;) {
    if (const auto found = lastOfLength.find(runs[k].Length); found != lastOfLength.end()) next[k] = found->second;
    lastOfLength[runs[k].Length] = k;
  }
  std::vector<std::pair<size_t, size_t>> ranges;
  for (size_t k = 0; k < runs.size();) {
    size_t slashes = 0;
    while (slashes < runs[k].Start && Text[runs[k].Start - 1 - slashes] == '\\') ++slashes;
    if (slashes % 2 == 1 || next[k] == runs.size()) {
      ++k;
      continue;
    }
    const TRun& closer = runs[next[k]];
    ranges.emplace_back(runs[k].Start, closer.Start + closer.Length);
    k = next[k] + 1;
  }
  return ranges;
}

}  // namespace

void TPostLinkTable::Add(std::string_view PostId, TPostPlace Place) { places_.try_emplace(std::string(PostId), std::move(Place)); }

const TPostPlace* TPostLinkTable::Find(std::string_view PostId) const {
  const auto found = places_.find(std::string(PostId));
  return found == places_.end() ? nullptr : &found->second;
}

std::string TPostLinkTable::RewriteLinks(std::string_view Body, TBodySyntax Syntax, std::string_view OwnId) const {
  if (places_.empty()) return std::string(Body);
  const bool markdown = Syntax == TBodySyntax::Markdown;
  const std::vector<std::pair<size_t, size_t>> code = markdown ? CodeRanges(Body) : decltype(CodeRanges(Body)){};
  size_t nextCode = 0;
  std::string out;
  out.reserve(Body.size());
  size_t copied = 0;  // Body up to here is in out
  // The address Body[Start, End) when it names a post of the table: its place's link in its stead.
  const auto replace = [&](size_t Start, size_t End, bool Decode) {
    const std::string_view value = Body.substr(Start, End - Start);
    const std::string decoded = Decode ? DecodeAmpersands(value) : std::string(value);
    const std::string_view id = address_.PostIdOf(decoded);
    if (id.empty() || id == OwnId) return;
    const TPostPlace* place = Find(id);
    if (place == nullptr) return;
    out.append(Body, copied, Start - copied);
    out += place->Link;
    copied = End;
  };
  bool inTag = false;
  size_t i = 0;
  while (i < Body.size()) {
    while (nextCode < code.size() && code[nextCode].second <= i) ++nextCode;
    if (nextCode < code.size() && code[nextCode].first <= i) {
      i = code[nextCode++].second;
      continue;
    }
    const char c = Body[i];
    if (!inTag) {
      if (c == '<' && i + 1 < Body.size() && IsLetter(Body[i + 1])) {
        inTag = true;
        ++i;
        continue;
      }
      if (markdown && c == ']' && i + 1 < Body.size() && Body[i + 1] == '(' && (i == 0 || Body[i - 1] != '\\')) {
        const size_t start = i + 2;
        size_t end = start;
        while (end < Body.size() && Body[end] != ')' && !IsBlankByte(Body[end])) ++end;
        if (end < Body.size() && Body[end] == ')') replace(start, end, false);
        i = end;
        continue;
      }
      ++i;
      continue;
    }
    // Inside a tag: quoted values are passed whole, so a ">" in one ends nothing.
    if (c == '>') {
      inTag = false;
      ++i;
      continue;
    }
    if (c == '"' || c == '\'') {
      const size_t close = Body.find(c, i + 1);
      i = close == std::string_view::npos ? Body.size() : close + 1;
      continue;
    }
    if (IsBlankByte(c) && i + 5 < Body.size() && EqualsNoCase(Body.substr(i + 1, 4), "href")) {
      size_t at = i + 5;
      while (at < Body.size() && IsBlankByte(Body[at])) ++at;
      if (at >= Body.size() || Body[at] != '=') {
        i += 5;
        continue;
      }
      ++at;
      while (at < Body.size() && IsBlankByte(Body[at])) ++at;
      if (at < Body.size() && (Body[at] == '"' || Body[at] == '\'')) {
        const size_t close = Body.find(Body[at], at + 1);
        if (close == std::string_view::npos) {
          i = Body.size();
          continue;
        }
        replace(at + 1, close, true);
        i = close + 1;
      } else {
        size_t end = at;
        while (end < Body.size() && !IsBlankByte(Body[end]) && Body[end] != '>') ++end;
        replace(at, end, true);
        i = end;
      }
      continue;
    }
    ++i;
  }
  out.append(Body, copied, std::string_view::npos);
  return out;
}

}  // namespace tavrin
