/*
 * Reads the date texts of the blog into day counts of Korea's wall clock. ReadNaverDateText evens
 * out the blanks, has Split part the text into numbers and what stands between them, and picks the
 * form by how many numbers there are and which separators surround them. Relative forms and a bare
 * time are reckoned from the run's start; a full date is taken as written, already in Korea time.
 */
#include "sources/navernow/NaverDateText.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "support/DateTime.h"
#include "support/PostTime.h"

namespace tavrin {

namespace {

// Blanks, no-break spaces and zero-width spaces around and inside the text do not count.
std::string WithoutBlanks(std::string_view Text) {
  std::string result;
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text.substr(i, 2) == "\xC2\xA0") {
      result += ' ';
      // Skips the second byte of the pair; the loop's own step takes the first.
      ++i;
    } else if (Text.substr(i, 3) == "\xE2\x80\x8B") {
      i += 2;
    } else if (Text[i] == '\t' || Text[i] == '\r' || Text[i] == '\n') {
      result += ' ';
    } else {
      result += Text[i];
    }
  }
  // Just the ends are trimmed. Blanks inside stay as plain spaces, which the separators are
  // compared with exactly.
  const size_t first = result.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return result.substr(first, result.find_last_not_of(' ') - first + 1);
}

// Whole numbers of the text and what stands between them ("2023", ". ", "5", ...).
struct Pieces {
  std::vector<int> Numbers;
  std::vector<std::string> Between;  // Between[i] follows Numbers[i]; one more at the front
};

// Between always has one element more than Numbers, so b[n.size()] exists. "2022. 7. 18. 2:32"
// gives 2022, 7, 18, 2, 32 with "", ". ", ". ", ". ", ":", "" around them.
Pieces Split(std::string_view Text) {
  Pieces pieces;
  pieces.Between.emplace_back();
  size_t i = 0;
  while (i < Text.size()) {
    if (Text[i] >= '0' && Text[i] <= '9') {
      // Nine digits at most, so the value fits an int. A longer run splits into two numbers with
      // nothing between them, which no form accepts.
      size_t end = i;
      while (end < Text.size() && Text[end] >= '0' && Text[end] <= '9' && end - i < 9) ++end;
      int value = 0;
      std::from_chars(Text.data() + i, Text.data() + end, value);
      pieces.Numbers.push_back(value);
      pieces.Between.emplace_back();
      i = end;
    } else {
      pieces.Between.back() += Text[i++];
    }
  }
  return pieces;
}

bool ValidDate(int Year, int Month, int Day) {
  static constexpr int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is checked before it indexes the table, where February has 29 days; the leap rule
  // then refuses 29 February 2023.
  if (Year < 1900 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 || Day > days[Month - 1]) return false;
  const bool leap = (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
  return !(Month == 2 && Day == 29 && !leap);
}

bool IsDot(const std::string& Between) { return Between == "." || Between == ". "; }

}  // namespace

double KoreaDateTime(int64_t UnixSeconds) { return KoreaDayCount(KoreaPostTime(UnixSeconds)); }

bool ReadNaverDateText(std::string_view Text, int64_t RunStartUnix, double& Result) {
  const std::string text = WithoutBlanks(Text);
  if (text.empty()) return false;
  if (text == "방금 전" || text == "방금전") {
    Result = KoreaDateTime(RunStartUnix);
    return true;
  }
  const Pieces p = Split(text);
  const auto& n = p.Numbers;
  const auto& b = p.Between;

  // "N분 전", "N시간 전", "N일 전"
  if (n.size() == 1 && b[0].empty()) {
    static constexpr std::pair<std::string_view, int64_t> units[] = {
        {"초 전", 1}, {"분 전", 60}, {"시간 전", 3600}, {"일 전", 86400}};
    for (const auto& [unit, seconds] : units) {
      // The last four bytes of a unit are the blank and the three-byte "전", so "5분전" is read like
      // "5분 전", 300 seconds before the start.
      if (b[1] == unit || b[1] == std::string(unit.substr(0, unit.size() - 4)) + "전") {
        Result = KoreaDateTime(RunStartUnix - n[0] * seconds);
        return true;
      }
    }
    return false;
  }
  // "HH:MM": today in Korea, or yesterday when that time is still to come.
  if (n.size() == 2 && b[0].empty() && b[1] == ":" && b[2].empty()) {
    if (n[0] > 23 || n[1] > 59) return false;
    const double now = KoreaDateTime(RunStartUnix);
    double day = std::floor(now);
    // 14:05 is 845 of 1440 minutes, about 0.587 of a day. In a run started at 09:00 that is still
    // ahead, so the day before is meant.
    const double at = day + (n[0] * 60 + n[1]) / 1440.0;
    Result = at > now ? at - 1 : at;
    return true;
  }
  // "YYYY. M. D." with an optional "H:MM" (and ":SS").
  if ((n.size() == 3 || n.size() == 5 || n.size() == 6) && b[0].empty() && IsDot(b[1]) && IsDot(b[2])) {
    if (!ValidDate(n[0], n[1], n[2])) return false;
    int hour = 0, minute = 0, second = 0;
    if (n.size() == 3) {
      if (!(b[3].empty() || b[3] == ".")) return false;
    } else {
      // The time may follow "18. " or "18 ", and nothing may stand after its last number.
      if ((b[3] != ". " && b[3] != " ") || b[4] != ":") return false;
      if (n.size() == 6 && b[5] != ":") return false;
      if (!b.back().empty()) return false;
      hour = n[3];
      minute = n[4];
      second = n.size() == 6 ? n[5] : 0;
      if (hour > 23 || minute > 59 || second > 59) return false;
    }
    Result = EncodeDateTime(n[0], n[1], n[2], hour, minute, second);
    return true;
  }
  return false;
}

}  // namespace tavrin
