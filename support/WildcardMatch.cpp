#include "support/WildcardMatch.h"

#include <string>

#include "support/AsciiText.h"

namespace tavrin {

namespace {

int MatchLowered(std::string_view Pattern, std::string_view Text);

// Tries the rest of the pattern after its leading wildcards at every text position
// that could start it. Match is the matcher run on each candidate.
template <typename MatchFn>
int AfterStar(std::string_view Pattern, std::string_view Text, MatchFn Match) {
  size_t p = 0;
  size_t t = 0;
  while (p < Pattern.size() && (Pattern[p] == '*' || (Pattern[p] == '?' && t < Text.size()))) {
    if (Pattern[p] == '?') ++t;
    ++p;
  }
  if (p >= Pattern.size()) return MatchOk;
  if (t >= Text.size()) return MatchTextEnded;
  const char c = Pattern[p];
  int code = MatchNoCandidate;
  for (; t < Text.size(); ++t) {
    if (Text[t] != c && c != '[') continue;
    code = Match(Pattern.substr(p), Text.substr(t));
    if (code == MatchOk) break;
  }
  return code;
}

// Matches the set that opens at P against C; on success P stands on its "]".
int MatchSet(std::string_view Pattern, size_t& P, unsigned char C) {
  const size_t n = Pattern.size();
  ++P;
  bool negated = false;
  if (P < n && (Pattern[P] == '!' || Pattern[P] == '^')) {
    negated = true;
    ++P;
  }
  if (P < n && Pattern[P] == ']') return MatchBadPattern;
  bool accepted = false;
  while (!accepted && (P >= n || Pattern[P] != ']')) {
    if (P >= n) return MatchBadPattern;
    const auto low = static_cast<unsigned char>(Pattern[P]);
    auto high = low;
    ++P;
    if (P >= n) return MatchBadPattern;
    if (Pattern[P] == '-') {
      ++P;
      if (P >= n || Pattern[P] == ']') return MatchBadPattern;
      high = static_cast<unsigned char>(Pattern[P]);
      ++P;
    }
    if (P >= n) return MatchBadPattern;
    accepted = low <= C && C <= high;
  }
  if (accepted == negated) return MatchSetFailed;
  if (accepted) {
    // The rest of the set is passed over unchecked.
    while (P < n && Pattern[P] != ']') ++P;
    if (P >= n) return MatchBadPattern;
  }
  return MatchOk;
}

int MatchLowered(std::string_view Pattern, std::string_view Text) {
  size_t p = 0;
  size_t t = 0;
  int code = 0;
  while (code == 0 && p < Pattern.size()) {
    if (t >= Text.size())
      return Pattern[p] == '*' && p + 1 == Pattern.size() ? MatchOk : MatchTextEnded;
    switch (Pattern[p]) {
      case '*':
        code = AfterStar(Pattern.substr(p), Text.substr(t), MatchLowered);
        if (code == 0) {
          // The star stands for exactly one character; this can no longer end in a match.
          ++p;
          ++t;
        }
        break;
      case '[': {
        const int set = MatchSet(Pattern, p, static_cast<unsigned char>(Text[t]));
        if (set != MatchOk) return set;
        ++p;
        ++t;
        break;
      }
      case '?':
        ++p;
        ++t;
        break;
      default:
        if (Pattern[p] != Text[t]) {
          code = MatchCharFailed;
        } else {
          ++p;
          ++t;
        }
    }
  }
  if (code != 0) return code;
  return t < Text.size() ? MatchTextLeft : MatchOk;
}

}  // namespace

bool IsMatch(std::string_view Pattern, std::string_view Text) { return MatchPattern(Pattern, Text) == MatchOk; }

int MatchPattern(std::string_view Pattern, std::string_view Text) {
  const std::string pattern = LowerAscii(Pattern);
  const std::string text = LowerAscii(Text);
  return MatchLowered(pattern, text);
}

int MatchAfterStar(std::string_view Pattern, std::string_view Text) {
  // Candidates are compared as given; each try lower-cases through MatchPattern.
  return AfterStar(Pattern, Text, MatchPattern);
}

}  // namespace tavrin
