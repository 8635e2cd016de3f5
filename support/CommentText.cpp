#include "support/CommentText.h"

#include "support/AsciiText.h"
#include "support/EscapeMarkup.h"
#include "support/HtmlEntities.h"

namespace tavrin {

namespace {

bool IsLineBreakTag(std::string_view Tag) {
  // "<br>", "<br/>", "<BR />", "<br class=x>": the name ends at a blank, "/" or ">".
  if (Tag.size() < 3 || (Tag[1] != 'b' && Tag[1] != 'B') || (Tag[2] != 'r' && Tag[2] != 'R')) return false;
  return Tag.size() == 3 || Tag[3] == ' ' || Tag[3] == '/' || Tag[3] == '\t' || Tag[3] == '\n';
}

// Text between tags, read and escaped, with its newlines as line breaks.
void AppendText(std::string_view Text, std::string& Out) {
  const std::string read = DecodeHtmlEntities(Text);
  size_t at = 0;
  for (;;) {
    const size_t end = read.find('\n', at);
    std::string_view line = std::string_view(read).substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    Out += EscapeMarkup(line, MarkupAttribute);
    if (end == std::string::npos) break;
    Out += "<br>";
    at = end + 1;
  }
}

}  // namespace

std::string SafeCommentHtml(std::string_view SiteHtml) {
  std::string out;
  size_t at = 0;
  while (at < SiteHtml.size()) {
    const size_t open = SiteHtml.find('<', at);
    if (open == std::string_view::npos) {
      AppendText(SiteHtml.substr(at), out);
      break;
    }
    AppendText(SiteHtml.substr(at, open - at), out);
    const size_t close = SiteHtml.find('>', open);
    // An unclosed "<" is text the writer typed.
    if (close == std::string_view::npos) {
      AppendText(SiteHtml.substr(open), out);
      break;
    }
    if (IsLineBreakTag(SiteHtml.substr(open, close - open))) out += "<br>";
    at = close + 1;
  }
  // Blank lines and breaks around the whole are no part of the text.
  std::string_view text = out;
  for (bool trimmed = true; trimmed;) {
    trimmed = false;
    const std::string_view blank = TrimBlanks(text);
    if (blank.size() != text.size()) trimmed = true;
    text = blank;
    if (text.starts_with("<br>")) text.remove_prefix(4), trimmed = true;
    if (text.ends_with("<br>")) text.remove_suffix(4), trimmed = true;
  }
  return std::string(text);
}

std::string CommentPlainText(std::string_view SafeHtml) {
  std::string lines;
  size_t at = 0;
  for (size_t found = SafeHtml.find("<br>"); found != std::string_view::npos; found = SafeHtml.find("<br>", at)) {
    lines.append(SafeHtml.substr(at, found - at));
    lines += '\n';
    at = found + 4;
  }
  lines.append(SafeHtml.substr(at));
  return DecodeHtmlEntities(lines);
}

}  // namespace tavrin
