/*
 * Turns a post's metadata into YAML front matter and parses that same form back; it also derives
 * the post's slug and date text. Text values are written by YamlQuoted and read by ReadQuoted, so
 * a change to the written form needs the matching change in the reader. Reading goes line by line,
 * carrying an open list, or a comment and a reply in progress, until a later line or the closing
 * "---" finishes it. Quoting, the search for forbidden characters and slug making share one UTF-8
 * decoder, NextCode.
 */
#include "formats/markdown/MarkdownFrontMatter.h"

#include <cstdio>

#include "support/AppendUtf8.h"
#include "support/SafeFileName.h"

namespace tavrin {

namespace {

// SlugOfTitle turns a run of these into one "-". Control characters count too, so a tab or line
// end parts words as a blank does.
bool IsSlugBlank(uint32_t Code) {
  return Code <= 0x20 || Code == '-' || Code == '/' || Code == 0x7F || Code == 0xA0 || Code == 0x3000 ||
         (Code >= 0x2000 && Code <= 0x200B);
}

// Letters both generators keep as they are in an address, having no case.
bool IsSlugLetter(uint32_t Code) {
  return (Code >= 0xAC00 && Code <= 0xD7A3) || (Code >= 0x1100 && Code <= 0x11FF) || (Code >= 0x3131 && Code <= 0x318E) ||
         (Code >= 0xA960 && Code <= 0xA97C) || (Code >= 0xD7B0 && Code <= 0xD7FB) || (Code >= 0x4E00 && Code <= 0x9FFF) ||
         (Code >= 0x3400 && Code <= 0x4DBF) || (Code >= 0x20000 && Code <= 0x2A6DF) || (Code >= 0x3041 && Code <= 0x3096) ||
         (Code >= 0x30A1 && Code <= 0x30FA);
}

// NextCode can return surrogates and values above 0x10FFFF as valid, so they are caught here. Tab
// and line ends pass, since YAML allows them; YamlQuoted drops them by a test of its own.
bool IsYamlForbidden(uint32_t Code) {
  return (Code < 0x20 && Code != '\t' && Code != '\n' && Code != '\r') || (Code >= 0x7F && Code <= 0x9F) ||
         Code == 0x2028 || Code == 0x2029 || (Code >= 0xD800 && Code <= 0xDFFF) || Code == 0xFFFE || Code == 0xFFFF ||
         Code > 0x10FFFF;
}

// Least pads with leading zeros: 0x85 with Least 4 gives "0085", and zero still gives Least
// digits.
std::string HexDigits(uint32_t Value, size_t Least) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string digits;
  for (; Value != 0 || digits.size() < Least; Value >>= 4) digits.insert(digits.begin(), Hex[Value & 15]);
  return digits;
}

// One code point of UTF-8 text, Valid false for a byte that starts none (it
// is passed over alone).
uint32_t NextCode(std::string_view Text, size_t& At, bool& Valid) {
  // At must be below Text.size(); callers loop on that condition.
  const auto b = static_cast<unsigned char>(Text[At]);
  // The lead byte tells the sequence length. Continuation bytes (0x80 to 0xBF), 0xC0, 0xC1 and
  // 0xF8 upward start nothing and get 0.
  const size_t need = b < 0x80 ? 1 : b >= 0xF8 ? 0 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
  Valid = need > 0 && At + need <= Text.size();
  uint32_t code = b;
  if (Valid && need > 1) {
    // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // EA B0 80 gives 0xA, then 0x2B0, then 0xAC00.
    code = b & (0x3Fu >> (need - 1));
    for (size_t k = 1; k < need; ++k) {
      const auto next = static_cast<unsigned char>(Text[At + k]);
      Valid = Valid && (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3Fu);
    }
    // Overlong forms are no UTF-8 either.
    Valid = Valid && code >= (need == 3 ? 0x800u : need == 4 ? 0x10000u : 0x80u);
  }
  // A broken sequence advances by one byte, so a good character right after it is still decoded,
  // and each loop over the text comes to an end.
  At += Valid ? need : 1;
  return Valid ? code : b;
}

// Reads a double-quoted scalar at the start of Text; false when it is not one.
bool ReadQuoted(std::string_view Text, std::string& Value) {
  // The scalar must fill the whole of Text: anything after the closing quote makes the read fail.
  // On false, Value may hold a partial result.
  if (Text.size() < 2 || Text.front() != '"' || Text.back() != '"') return false;
  Value.clear();
  for (size_t i = 1; i + 1 < Text.size(); ++i) {
    const char c = Text[i];
    if (c == '"') return false;
    if (c != '\\') {
      Value += c;
      continue;
    }
    // A backslash just before the last quote escapes that quote, which leaves the scalar unclosed.
    if (i + 2 >= Text.size()) return false;
    const char escaped = Text[++i];
    if (escaped != '"' && escaped != '\\') return false;
    Value += escaped;
  }
  return true;
}

// Tests the shape alone: 25 characters with the separators in their places.
bool IsDateText(std::string_view Text) {
  // YYYY-MM-DDTHH:MM:SS+09:00
  return Text.size() == 25 && Text[4] == '-' && Text[7] == '-' && Text[10] == 'T' && Text[13] == ':' &&
         Text[16] == ':' && (Text[19] == '+' || Text[19] == '-') && Text[22] == ':';
}

// A comment's map as WriteFrontMatter writes it, at its list's indent.
struct TCommentRead {
  TPostComment Comment;
  // Set by a date line of the right shape. The reader keeps this flag and does not fill
  // Comment.Written from the text.
  bool Dated = false;
};

}  // namespace

std::string YamlQuoted(std::string_view Text) {
  std::string out = "\"";
  for (size_t at = 0; at < Text.size();) {
    const size_t start = at;
    bool valid = false;
    const uint32_t code = NextCode(Text, at, valid);
    // Tabs and line ends too: a title is one line.
    if (!valid || code < 0x20 || IsYamlForbidden(code)) continue;
    if (code == '"' || code == '\\') out += '\\';
    // Copies the source bytes as they stand, after the backslash if one was needed: a"b becomes
    // "a\"b".
    out.append(Text.substr(start, at - start));
  }
  return out + "\"";
}

std::string YamlForbiddenCharacter(std::string_view Text) {
  for (size_t at = 0; at < Text.size();) {
    bool valid = false;
    const uint32_t code = NextCode(Text, at, valid);
    // For an invalid sequence NextCode returns the raw byte, which is what gets named here.
    if (!valid) return "byte 0x" + HexDigits(code, 2);
    if (IsYamlForbidden(code)) return "U+" + HexDigits(code, 4);
  }
  return {};
}

std::string SlugOfTitle(std::string_view Title) {
  std::string slug;
  bool gap = false;
  // A gap is written only when another character follows, so runs collapse and no "-" leads or
  // trails: "C++ 17" drops the plus signs, remembers the blank and gives "c-17".
  const auto add = [&](uint32_t Code) {
    if (gap && !slug.empty()) slug += '-';
    gap = false;
    AppendUtf8(slug, Code);
  };
  uint32_t held = 0;  // a conjoining Hangul letter waiting for the next
  // Stops soon after the limit is passed, so a very long title costs little; the exact cut comes
  // after the loop.
  for (size_t at = 0; at < Title.size() && slug.size() <= MaxSlugBytes + 8;) {
    bool valid = false;
    uint32_t code = NextCode(Title, at, valid);
    if (!valid) continue;
    // A leading consonant and a vowel (and a final consonant) are one syllable.
    if (code >= 0x1100 && code <= 0x1112) {
      if (held != 0) add(held);
      held = code;
      continue;
    }
    if (held >= 0x1100 && held <= 0x1112 && code >= 0x1161 && code <= 0x1175) {
      // Each leading consonant spans 21 vowels of 28 forms. U+1112 with U+1161 gives 0xAC00 + 18 *
      // 21 * 28 = 0xD558; a following U+11AB adds 4, giving 0xD55C.
      held = 0xAC00 + ((held - 0x1100) * 21 + (code - 0x1161)) * 28;
      continue;
    }
    // A remainder of 0 means the held syllable has no final consonant yet.
    if (held >= 0xAC00 && (held - 0xAC00) % 28 == 0 && code >= 0x11A8 && code <= 0x11C2) {
      add(held + (code - 0x11A7));
      held = 0;
      continue;
    }
    // The held letter must go out before the current character is handled, or the two would swap
    // places and a blank's gap would land before the letter.
    if (held != 0) add(held);
    held = 0;
    // Must come before the lower-casing: U+FF21 becomes "A" here and "a" on the next line.
    if (code >= 0xFF01 && code <= 0xFF5E) code -= 0xFEE0;  // full-width ASCII
    if (code >= 'A' && code <= 'Z') code += 'a' - 'A';
    if ((code >= 'a' && code <= 'z') || (code >= '0' && code <= '9') || code == '_' || IsSlugLetter(code))
      add(code);
    else if (IsSlugBlank(code))
      gap = true;
  }
  if (held != 0) add(held);
  // The cut can fall right after a "-", which is why trailing ones are removed afterwards.
  slug = std::string(CutUtf8(slug, MaxSlugBytes));
  while (!slug.empty() && slug.back() == '-') slug.pop_back();
  return slug;
}

std::string PostDateText(const TPostTime& Time) {
  const int64_t local = Time.LocalSeconds();
  int64_t days = local / 86400;
  int64_t seconds = local % 86400;
  // Division truncates toward zero, so times before 1970 need a borrow: -1 becomes day -1 and
  // second 86399, which is 1969-12-31T23:59:59.
  if (seconds < 0) {
    seconds += 86400;
    --days;
  }
  // Days since 1970-01-01 to a civil date (proleptic Gregorian).
  const int64_t z = days + 719468;
  // Shifted to count from 1 March of year 0, days fall into 400-year eras of 146097 days.
  // Subtracting 146096 makes negative values round down.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Years start in March here, so a leap day comes last. For 2024-03-02, z is 739252, era 5, doe
  // 8767, yoe 24 and doy 1; that gives mp 0, day 2, month 3 and year 24 + 2000.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t day = doy - (153 * mp + 2) / 5 + 1;
  const int64_t month = mp < 10 ? mp + 3 : mp - 9;
  // January and February close the March-based year, so they belong to the next calendar year.
  const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  const int64_t offset = Time.Offset.count();
  // The sign is printed apart from the size: -12600 seconds gives 210 minutes and "-03:30".
  const int64_t offsetMinutes = (offset < 0 ? -offset : offset) / 60;
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", static_cast<int>(year),
                static_cast<int>(month), static_cast<int>(day), static_cast<int>(seconds / 3600),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60), offset < 0 ? '-' : '+',
                static_cast<int>(offsetMinutes / 60), static_cast<int>(offsetMinutes % 60));
  return text;
}

std::string WriteFrontMatter(const TFrontMatter& Matter) {
  std::string out = "---\n";
  out += "title: " + YamlQuoted(Matter.Title) + "\n";
  // Unquoted, because ReadFrontMatter expects the bare 25 characters.
  out += "date: " + Matter.Date + "\n";
  out += "slug: " + YamlQuoted(Matter.Slug) + "\n";
  const auto list = [&out](std::string_view Key, const std::vector<std::string>& Items) {
    out += std::string(Key) + ":";
    // A key with nothing after it would be null in YAML, not an empty list.
    if (Items.empty()) out += " []";
    out += "\n";
    for (const auto& item : Items) out += "  - " + YamlQuoted(item) + "\n";
  };
  list("categories", Matter.Categories);
  list("tags", Matter.Tags);
  out += "original_url: " + YamlQuoted(Matter.OriginalUrl) + "\n";
  if (Matter.Jekyll) out += "layout: post\nrender_with_liquid: false\n";
  if (Matter.Visibility != "public") {
    out += "draft: true\n";
    if (Matter.Jekyll) out += "published: false\n";
    out += "visibility: " + YamlQuoted(Matter.Visibility) + "\n";
  }
  // Indent fixes where the keys stand: 4 blanks in for a comment, 8 for a reply. ReadCommentLine
  // tells the two apart by these columns.
  const auto comment = [&out](const TPostComment& Comment, std::string_view Indent) {
    out += std::string(Indent) + "- author: " + YamlQuoted(Comment.Author) + "\n";
    const std::string inner = std::string(Indent) + "  ";
    if (!Comment.AuthorUrl.empty()) out += inner + "url: " + YamlQuoted(Comment.AuthorUrl) + "\n";
    out += inner + "date: " + PostDateText(Comment.Written) + "\n";
    out += inner + "content: " + YamlQuoted(Comment.Content) + "\n";
    out += inner + "owner: " + (Comment.ByOwner ? "true" : "false") + "\n";
  };
  if (!Matter.Comments.empty()) {
    out += "comments:\n";
    for (const auto& item : Matter.Comments) {
      comment(item, "  ");
      if (item.Replies.empty()) continue;
      out += "    replies:\n";
      for (const auto& reply : item.Replies) comment(reply, "      ");
    }
  }
  return out + "---\n";
}

namespace {

void FinishComment(TCommentRead& Read, std::vector<TPostComment>& Into, std::vector<std::string>& Problems) {
  // Nothing was gathered, as when a comment has no replies or the first one is just opening.
  if (Read.Comment.Author.empty() && Read.Comment.Content.empty() && !Read.Dated) return;
  // A comment without text or date is reported but still kept, so it does not fail the whole read.
  if (Read.Comment.Content.empty())
    Problems.push_back("\"" + Read.Comment.Author + "\" 님의 댓글에 내용이 없습니다");
  if (!Read.Dated) Problems.push_back("\"" + Read.Comment.Author + "\" 님의 댓글에 날짜가 없습니다");
  Into.push_back(std::move(Read.Comment));
  Read = {};
}

void FinishCommentsRead(TFrontMatter& Matter, TCommentRead& Current, TCommentRead& Reply) {
  // The reply goes first: it is stored inside Current, which the next line moves away.
  FinishComment(Reply, Current.Comment.Replies, Matter.CommentProblems);
  FinishComment(Current, Matter.Comments, Matter.CommentProblems);
}

bool ReadCommentLine(std::string_view Line, TFrontMatter& Matter, TCommentRead& Current, TCommentRead& Reply,
                     std::string& Error) {
  // "  - key: value" opens a comment, "      - key: value" a reply; their
  // further keys stand two blanks deeper; "    replies:" starts the replies.
  size_t indent = 0;
  while (indent < Line.size() && Line[indent] == ' ') ++indent;
  // An unindented line ends the comments. False with Error left empty tells the caller to read
  // that line as an ordinary key.
  if (indent == 0) {
    FinishCommentsRead(Matter, Current, Reply);
    return false;
  }
  std::string_view rest = Line.substr(indent);
  const bool opens = rest.starts_with("- ");
  if (opens) rest.remove_prefix(2);
  // "  - author" gives 2 + 2 = 4, the same level as a later "    date"; a reply's opening line
  // gives 6 + 2 = 8.
  const size_t level = opens ? indent + 2 : indent;  // where the map's keys stand
  if (level != 4 && level != 8) {
    Error = "머리말의 댓글 줄을 읽을 수 없습니다: " + std::string(Line);
    return false;
  }
  const bool isReply = level == 8;
  if (opens) {
    if (!isReply) FinishCommentsRead(Matter, Current, Reply);
    else FinishComment(Reply, Current.Comment.Replies, Matter.CommentProblems);
  }
  TCommentRead& read = isReply ? Reply : Current;
  // Splits at the first colon, so colons inside a time or an address stay in the value.
  const size_t colon = rest.find(':');
  const std::string_view key = rest.substr(0, colon);
  std::string_view value = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
  if (value.starts_with(" ")) value.remove_prefix(1);
  std::string text;
  bool known = true;
  if (key == "replies" && !isReply && value.empty()) {
  } else if (key == "author" || key == "url" || key == "content") {
    known = ReadQuoted(value, text);
    (key == "author" ? read.Comment.Author : key == "url" ? read.Comment.AuthorUrl : read.Comment.Content) = text;
  } else if (key == "date") {
    known = IsDateText(value);
    read.Dated = known;
  } else if (key == "owner") {
    known = value == "true" || value == "false";
    read.Comment.ByOwner = value == "true";
  } else {
    known = false;
  }
  if (!known) Error = "머리말의 댓글 줄을 읽을 수 없습니다: " + std::string(Line);
  return known;
}

}  // namespace

bool ReadFrontMatter(std::string_view Text, TFrontMatter& Matter, size_t& Body, std::string& Error) {
  // Cleared first, so nothing of an earlier read remains. After a failure Matter may be partly
  // filled and Body is untouched.
  Matter = {};
  if (!Text.starts_with("---\n")) {
    Error = "머리말(front matter)이 \"---\" 로 시작하지 않습니다";
    return false;
  }
  size_t at = 4;
  std::vector<std::string>* list = nullptr;
  bool inComments = false;
  TCommentRead current, reply;
  bool titled = false, dated = false, slugged = false;
  for (;;) {
    const size_t end = Text.find('\n', at);
    if (end == std::string_view::npos) {
      Error = "머리말이 \"---\" 로 끝나지 않습니다";
      return false;
    }
    const std::string_view line = Text.substr(at, end - at);
    at = end + 1;
    if (line == "---") break;
    std::string value;
    if (inComments) {
      // True means the line was used up. On false, a filled Error is a failure, and an empty one
      // lets the line fall through to the keys below.
      if (ReadCommentLine(line, Matter, current, reply, Error)) continue;
      if (!Error.empty()) return false;
      inComments = false;
    }
    if (line.starts_with("  - ")) {
      if (list == nullptr || !ReadQuoted(line.substr(4), value)) {
        Error = "머리말의 목록 줄을 읽을 수 없습니다: " + std::string(line);
        return false;
      }
      list->push_back(std::move(value));
      continue;
    }
    // Any line that is not an item closes the open list, so a stray item later on is an error.
    list = nullptr;
    const size_t colon = line.find(": ");
    // "tags:" before its items has no blank after the colon, so the key is then cut at the bare
    // colon and rest stays empty.
    const std::string_view key = line.substr(0, colon == std::string_view::npos ? line.find(':') : colon);
    const std::string_view rest = colon == std::string_view::npos ? std::string_view() : line.substr(colon + 2);
    if (key == "comments" && rest.empty()) {
      inComments = true;
    } else if (key == "categories" || key == "tags") {
      if (!rest.empty() && rest != "[]") {
        Error = "머리말의 목록을 읽을 수 없습니다: " + std::string(line);
        return false;
      }
      list = key == "categories" ? &Matter.Categories : &Matter.Tags;
    } else if (key == "title" || key == "slug" || key == "original_url") {
      if (!ReadQuoted(rest, value)) {
        Error = "머리말의 값을 읽을 수 없습니다: " + std::string(line);
        return false;
      }
      if (key == "title") {
        Matter.Title = std::move(value);
        titled = true;
      } else if (key == "slug") {
        Matter.Slug = std::move(value);
        slugged = true;
      } else {
        Matter.OriginalUrl = std::move(value);
      }
    } else if (key == "date") {
      // YYYY-MM-DDTHH:MM:SS+09:00
      const bool shaped = rest.size() == 25 && rest[4] == '-' && rest[7] == '-' && rest[10] == 'T' && rest[13] == ':' &&
                          rest[16] == ':' && (rest[19] == '+' || rest[19] == '-') && rest[22] == ':';
      if (!shaped) {
        Error = "머리말의 날짜를 읽을 수 없습니다: " + std::string(line);
        return false;
      }
      Matter.Date = std::string(rest);
      dated = true;
    } else if (key == "layout" || key == "render_with_liquid") {
      Matter.Jekyll = true;
    } else if (key == "draft" || key == "published") {
      // Written with the visibility, which says it.
    } else if (key == "visibility") {
      if (!ReadQuoted(rest, value)) {
        Error = "머리말의 값을 읽을 수 없습니다: " + std::string(line);
        return false;
      }
      Matter.Visibility = std::move(value);
    } else {
      // Unknown keys fail the read, so a key added to WriteFrontMatter needs a branch here too.
      Error = "머리말에 모르는 줄이 있습니다: " + std::string(line);
      return false;
    }
  }
  // When the comments run up to the closing "---", no unindented line has finished the last one.
  if (inComments) FinishCommentsRead(Matter, current, reply);
  if (!titled || !dated || !slugged || Matter.Slug.empty()) {
    Error = "머리말에 제목, 날짜, 주소(slug) 가운데 없는 것이 있습니다";
    return false;
  }
  Body = at;
  return true;
}

}  // namespace tavrin
