/*
 * Finds and defuses template openings in a post's body. HoldsTemplateText only looks;
 * KeepTemplateTextLiteral rewrites, and both share OpensTemplate's test.
 */
#include "formats/markdown/TemplateText.h"

namespace tavrin {

namespace {

// A "{" at the very end opens nothing.
bool OpensTemplate(std::string_view Text, size_t At) {
  return Text[At] == '{' && At + 1 < Text.size() && (Text[At + 1] == '{' || Text[At + 1] == '%' || Text[At + 1] == '#');
}

}  // namespace

bool HoldsTemplateText(std::string_view Text) {
  for (size_t at = Text.find('{'); at != std::string_view::npos; at = Text.find('{', at + 1))
    if (OpensTemplate(Text, at)) return true;
  return false;
}

void KeepTemplateTextLiteral(std::string& Markdown) {
  if (!HoldsTemplateText(Markdown)) return;
  std::string out;
  out.reserve(Markdown.size() + 64);
  for (size_t at = 0; at < Markdown.size(); ++at) {
    // Each brace is judged by the one after it: "{{%" becomes "&#123;&#123;%", while "{{" becomes
    // "&#123;{".
    if (!OpensTemplate(Markdown, at)) {
      out += Markdown[at];
      continue;
    }
    // A "{" escaped by a backslash would escape the reference's "&" instead.
    size_t backslashes = 0;
    while (backslashes < out.size() && out[out.size() - 1 - backslashes] == '\\') ++backslashes;
    // An odd run means the last backslash escapes the brace; an even run is only escaped
    // backslashes and stays.
    if (backslashes % 2 == 1) out.pop_back();
    out += "&#123;";
  }
  Markdown = std::move(out);
}

}  // namespace tavrin
