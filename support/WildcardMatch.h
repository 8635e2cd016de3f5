// Wildcard matching of URLs against masks: "*", "?" and bracketed sets with
// negation ("!" or "^") and ranges, letter case ignored. The result code says
// why a match failed.
#pragma once

#include <string_view>

namespace tavrin {

inline constexpr int MatchNoCandidate = 0;  // MatchAfterStar only: no text position could start the rest
inline constexpr int MatchOk = 1;
inline constexpr int MatchTextLeft = 2;     // pattern used up, text left
inline constexpr int MatchTextEnded = 3;    // text used up, pattern left
inline constexpr int MatchSetFailed = 4;    // a set did not accept the character
inline constexpr int MatchCharFailed = 5;   // a literal character differs
inline constexpr int MatchBadPattern = 6;   // a set is empty, not closed, or a range lacks its upper end

// True exactly when MatchPattern gives MatchOk.
bool IsMatch(std::string_view Pattern, std::string_view Text);
// Result code 1 to 6.
int MatchPattern(std::string_view Pattern, std::string_view Text);
// For a pattern that begins with "*"; result code 0 to 6.
int MatchAfterStar(std::string_view Pattern, std::string_view Text);

}  // namespace tavrin
