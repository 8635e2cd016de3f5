/*
 * Turns raw text and Unix times into the strings a WordPress export holds: CDATA sections, escaped
 * XML text, slugs and dates. The functions keep no state between calls, so their order is free.
 * Both date functions go through BreakDown, which splits the seconds into day and time of day and
 * leaves the calendar to CivilFromDays.
 */
#include "formats/wordpress/WordPressText.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "support/AsciiText.h"
#include "support/XmlForbidden.h"

namespace tavrin {

namespace {

// Bytes of the UTF-8 character that starts with Lead; a stray byte counts alone.
size_t CharacterLength(unsigned char Lead) {
  if (Lead >= 0xF0 && Lead < 0xF8) return 4;
  if (Lead >= 0xE0) return Lead < 0xF0 ? 3 : 1;
  if (Lead >= 0xC0) return 2;
  return 1;
}

// Proleptic Gregorian date of a day count from 1970-01-01. Years are counted from March, so the
// leap day comes last and month lengths follow one formula. Day 0 becomes 719468: era 4, year 369
// of it, day 306, mp 10, hence January 1, and the year gains one: 1970.
void CivilFromDays(int64_t Days, int& Year, int& Month, int& Day) {
  Days += 719468;
  // Division truncates toward zero, so a negative count is lowered first to get the floor;
  // otherwise doe would wrap as unsigned.
  const int64_t era = (Days >= 0 ? Days : Days - 146096) / 146097;
  const auto doe = static_cast<unsigned>(Days - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  Day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  Month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  Year = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (Month <= 2 ? 1 : 0));
}

struct TBrokenDown {
  int Year, Month, Day, Hour, Minute, Second, Weekday;  // Weekday 0 = Sunday
};

TBrokenDown BreakDown(int64_t Unix) {
  int64_t days = Unix / 86400;
  int64_t seconds = Unix % 86400;
  // Times before 1970 leave a negative remainder: -1 becomes day -1, 23:59:59.
  if (seconds < 0) {
    seconds += 86400;
    --days;
  }
  TBrokenDown t{};
  CivilFromDays(days, t.Year, t.Month, t.Day);
  t.Hour = static_cast<int>(seconds / 3600);
  t.Minute = static_cast<int>(seconds / 60 % 60);
  t.Second = static_cast<int>(seconds % 60);
  // 11 is Thursday's 4 plus 7, which keeps the sum positive for negative days.
  t.Weekday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  return t;
}

}  // namespace

// Forbidden characters go first, since dropping one could join a new "]]>". Each "]]>" is split
// between two sections: "a]]>b" gives "<![CDATA[a]]]]><![CDATA[>b]]>".
void AppendCData(std::string& Out, std::string_view Text) {
  std::string clean(Text);
  DropXmlForbidden(clean);
  Out += "<![CDATA[";
  size_t start = 0;
  for (size_t end; (end = clean.find("]]>", start)) != std::string::npos; start = end + 2) {
    Out.append(clean, start, end + 2 - start);
    Out += "]]><![CDATA[";
  }
  Out.append(clean, start);
  Out += "]]>";
}

std::string CDataText(std::string_view Text) {
  std::string out;
  out.reserve(Text.size() + 12);
  AppendCData(out, Text);
  return out;
}

std::string XmlText(std::string_view Text) {
  std::string out;
  out.reserve(Text.size());
  for (const char c : Text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  DropXmlForbidden(out);
  return out;
}

// MaxBytes counts the escaped form, where a Hangul syllable takes 9 bytes. Other ASCII punctuation
// vanishes, so "A & b" gives "a-b" and "!!!" an empty slug.
std::string WordPressSlug(std::string_view Text, size_t MaxBytes) {
  static constexpr char Hex[] = "0123456789abcdef";
  std::string slug;
  for (size_t i = 0; i < Text.size();) {
    const auto lead = static_cast<unsigned char>(Text[i]);
    std::array<char, 12> piece{};  // one character as it goes into the slug
    size_t pieceLength = 0;
    size_t length = 1;
    if (lead < 0x80) {
      const char c = Text[i];
      if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') piece[pieceLength++] = c;
      else if (c >= 'A' && c <= 'Z') piece[pieceLength++] = LowerByte(c);
      else if (c == '-' || c == '/' || c == '.' || lead <= ' ') piece[pieceLength++] = '-';
    } else {
      // A sequence cut off at the end of the text must not be read past it.
      length = std::min(CharacterLength(lead), Text.size() - i);
      for (size_t k = 0; k < length; ++k) {
        const auto byte = static_cast<unsigned char>(Text[i + k]);
        piece[pieceLength++] = '%';
        piece[pieceLength++] = Hex[byte >> 4];
        piece[pieceLength++] = Hex[byte & 15];
      }
    }
    i += length;
    if (pieceLength == 1 && piece[0] == '-' && (slug.empty() || slug.back() == '-')) continue;
    // Stops before a character that does not fit whole, so no percent escape is cut.
    if (slug.size() + pieceLength > MaxBytes) break;
    slug.append(piece.data(), pieceLength);
  }
  while (!slug.empty() && slug.back() == '-') slug.pop_back();
  return slug;
}

std::string WordPressDate(int64_t Unix) {
  const TBrokenDown t = BreakDown(Unix);
  std::array<char, 40> text{};
  std::snprintf(text.data(), text.size(), "%04d-%02d-%02d %02d:%02d:%02d", t.Year, t.Month, t.Day, t.Hour, t.Minute,
                t.Second);
  return text.data();
}

// The zone is fixed at +0000, so Unix must be unshifted UTC. The name tables keep the output
// English under any locale.
std::string Rfc2822Date(int64_t Unix) {
  static constexpr const char* Days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const TBrokenDown t = BreakDown(Unix);
  std::array<char, 48> text{};
  std::snprintf(text.data(), text.size(), "%s, %02d %s %04d %02d:%02d:%02d +0000", Days[t.Weekday], t.Day,
                Months[t.Month - 1], t.Year, t.Hour, t.Minute, t.Second);
  return text.data();
}

}  // namespace tavrin
