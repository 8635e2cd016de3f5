#include "support/CommentText.h"

#include "support/AsciiText.h"
#include "support/EscapeMarkup.h"
#include "support/HtmlEntities.h"

namespace tavrin {

namespace {

constexpr std::string_view PictureStart = "<img src=\"";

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
  std::string text;
  size_t at = 0;
  while (at < SafeHtml.size()) {
    const size_t open = SafeHtml.find('<', at);
    text.append(SafeHtml.substr(at, open == std::string_view::npos ? std::string_view::npos : open - at));
    if (open == std::string_view::npos) break;
    const size_t close = SafeHtml.find('>', open);
    if (close == std::string_view::npos) break;
    const std::string_view tag = SafeHtml.substr(open, close - open + 1);
    if (tag == "<br>") {
      text += '\n';
    } else if (tag.starts_with(PictureStart)) {
      // A comment's picture: its address on a line of its own.
      const size_t end = tag.find('"', PictureStart.size());
      if (!text.empty() && text.back() != '\n') text += '\n';
      text.append(tag.substr(PictureStart.size(), end - PictureStart.size()));
    }
    at = close + 1;
  }
  return DecodeHtmlEntities(text);
}

}  // namespace tavrin
