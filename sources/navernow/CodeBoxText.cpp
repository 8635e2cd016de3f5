#include "sources/navernow/CodeBoxText.h"

#include <string_view>

#include "support/AsciiText.h"

namespace tavrin {

namespace {

constexpr int MaxDepth = 200;
constexpr std::string_view NoBreakSpace = "\xC2\xA0";

bool IsDropped(std::string_view Tag) {
  for (std::string_view dropped : {"script", "style", "noscript", "template", "button", "svg"})
    if (Tag == dropped) return true;
  return false;
}

// The "Colored by …" link a colouring tool writes into its box is no line of the code.
bool IsCredit(const THtmlNode& Node) {
  return Node.Is("a") && LowerAscii(Node.Attr("href")).find("colorscripter.com") != std::string::npos;
}

void AppendText(std::string_view Text, std::string& Out) {
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text.substr(i, 2) == NoBreakSpace) {
      Out += ' ';
      ++i;
    } else {
      Out += Text[i];
    }
  }
}

void Collect(const THtmlNode& Node, std::string& Out, int Depth, size_t& Budget) {
  if (Budget == 0) return;
  --Budget;
  if (Node.IsText()) return AppendText(Node.Text(), Out);
  if (!Node.IsElement()) return;
  const std::string tag = Node.Tag();
  if (IsDropped(tag) || IsCredit(Node)) return;
  if (Depth > MaxDepth) return AppendText(Node.AllText(), Out);
  if (tag == "br") {
    Out += '\n';
    return;
  }
  const bool line = tag == "p" || tag == "div" || tag == "li" || tag == "tr";
  if (line && !Out.empty() && Out.back() != '\n') Out += '\n';
  for (size_t i = 0; i < Node.ChildCount(); ++i) Collect(Node.Child(i), Out, Depth + 1, Budget);
  if (line && !Out.empty() && Out.back() != '\n') Out += '\n';
}

bool IsLanguageByte(char C) {
  return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '+' || C == '#' ||
         C == '-' || C == '_' || C == '.';
}

std::string LanguageOf(std::string_view Classes) {
  constexpr std::string_view Prefix = "language-";
  size_t at = 0;
  while (at < Classes.size()) {
    const size_t end = std::min(Classes.find_first_of(" \t\r\n\f", at), Classes.size());
    const std::string_view word = Classes.substr(at, end - at);
    if (word.size() > Prefix.size() && word.size() <= Prefix.size() + 32 && word.starts_with(Prefix)) {
      const std::string_view name = word.substr(Prefix.size());
      bool plain = true;
      for (const char c : name) plain = plain && IsLanguageByte(c);
      if (plain) return LowerAscii(name);
    }
    at = end + 1;
  }
  return {};
}

}  // namespace

std::string CodeBoxText(const THtmlNode& Node, size_t MaxNodes, bool* Whole) {
  std::string text;
  size_t budget = MaxNodes;
  Collect(Node, text, 0, budget);
  if (Whole) *Whole = budget > 0;
  return text;
}

std::string CodeBoxLanguage(const THtmlNode& Node) {
  std::string language = LanguageOf(Node.Attr("class"));
  if (!language.empty()) return language;
  const THtmlNode named = Node.Find([](const THtmlNode& N) { return !LanguageOf(N.Attr("class")).empty(); });
  return named ? LanguageOf(named.Attr("class")) : std::string();
}

}  // namespace tavrin
