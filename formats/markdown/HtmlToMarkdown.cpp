// Walks the gumbo tree once. Inline content is gathered as pieces (text,
// markup, emphasis opening and closing) and written out only when a block is
// complete, because whether "**" opens or closes under CommonMark's flanking
// rule depends on the characters on both sides of it.
#include "formats/markdown/HtmlToMarkdown.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "formats/markdown/TemplateText.h"
#include "platform/HtmlDocument.h"
#include "support/FlatHtml.h"
#include "support/KeptStyle.h"
#include "support/AsciiText.h"

namespace tavrin {

namespace {

// Deeper than this, a subtree is written as its text: recursion stays bounded on hostile pages.
constexpr int MaxDepth = 200;

enum class TStyle : uint8_t { Strong, Em, Strike };

struct TStyleMarks {
  std::string_view Markdown;
  std::string_view HtmlOpen;
  std::string_view HtmlClose;
};

constexpr TStyleMarks StyleMarks[] = {
    {"**", "<strong>", "</strong>"},
    {"*", "<em>", "</em>"},
    {"~~", "<del>", "</del>"},
};

struct TPiece {
  enum Kind : uint8_t { Text, Markup, Open, Close, Break } Kind = Text;
  std::string Content;  // Text: the text as read (whitespace folded); Markup: written as it stands
  TStyle Style = TStyle::Strong;
};
using TPieces = std::vector<TPiece>;

constexpr std::string_view BlockTags[] = {"p",      "div",   "section", "article", "header",  "footer",
                                          "center", "figure", "figcaption", "main", "aside", "nav",
                                          "address", "h1",   "h2",      "h3",      "h4",      "h5",
                                          "h6",     "ul",    "ol",      "blockquote", "pre", "hr",
                                          "table"};
// Wrappers that only change how text looks: their text is kept, the look dropped.
constexpr std::string_view TransparentTags[] = {"span", "font", "small", "big",  "sub", "sup", "mark",
                                                "abbr", "cite", "q",   "ins",   "label", "time", "nobr", "tt",
                                                "kbd",  "samp", "var", "dfn",   "bdi",  "bdo"};
constexpr std::string_view DroppedTags[] = {"script", "style", "template", "noscript", "head", "title", "meta", "link"};
constexpr std::string_view VoidTags[] = {"area", "base", "br",   "col",   "embed",  "hr",    "img",
                                         "input", "link", "meta", "param", "source", "track", "wbr"};

bool IsOneOf(std::string_view Tag, std::span<const std::string_view> Tags) {
  return std::find(Tags.begin(), Tags.end(), Tag) != Tags.end();
}

bool IsHeading(std::string_view Tag) { return Tag.size() == 2 && Tag[0] == 'h' && Tag[1] >= '1' && Tag[1] <= '6'; }

// --- characters as CommonMark's flanking rule sees them ---

uint32_t DecodeAt(std::string_view Text, size_t At, size_t& Length) {
  const auto b = static_cast<unsigned char>(Text[At]);
  const size_t need = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
  if (need == 1 || At + need > Text.size()) {
    Length = 1;
    return b;
  }
  uint32_t code = b & (0x3Fu >> (need - 1));
  for (size_t k = 1; k < need; ++k) code = (code << 6) | (static_cast<unsigned char>(Text[At + k]) & 0x3Fu);
  Length = need;
  return code;
}

uint32_t FirstCode(std::string_view Text) {
  size_t length = 0;
  return DecodeAt(Text, 0, length);
}

uint32_t LastCode(std::string_view Text) {
  size_t at = Text.size() - 1;
  while (at > 0 && (static_cast<unsigned char>(Text[at]) & 0xC0) == 0x80) --at;
  size_t length = 0;
  return DecodeAt(Text, at, length);
}

bool IsWhiteCode(uint32_t Code) {
  return Code == ' ' || Code == '\t' || Code == '\n' || Code == '\r' || Code == '\f' || Code == 0xA0 ||
         Code == 0x1680 || (Code >= 0x2000 && Code <= 0x200A) || Code == 0x202F || Code == 0x205F || Code == 0x3000;
}

bool IsPunctuationCode(uint32_t Code) {
  if (Code < 0x80) return (Code >= 0x21 && Code <= 0x2F) || (Code >= 0x3A && Code <= 0x40) ||
                          (Code >= 0x5B && Code <= 0x60) || (Code >= 0x7B && Code <= 0x7E);
  return (Code >= 0xA1 && Code <= 0xBF && Code != 0xAA && Code != 0xB5 && Code != 0xBA) ||
         (Code >= 0x2010 && Code <= 0x2027) || (Code >= 0x2030 && Code <= 0x205E) ||
         (Code >= 0x3001 && Code <= 0x3003) || (Code >= 0x3008 && Code <= 0x3011) ||
         (Code >= 0x3014 && Code <= 0x301F) || Code == 0x30FB || (Code >= 0xFF01 && Code <= 0xFF0F) ||
         (Code >= 0xFF1A && Code <= 0xFF20) || (Code >= 0xFF3B && Code <= 0xFF40) ||
         (Code >= 0xFF5B && Code <= 0xFF65);
}

enum class TSide : uint8_t { White, Punctuation, Other };

TSide SideOf(uint32_t Code) {
  if (IsWhiteCode(Code)) return TSide::White;
  return IsPunctuationCode(Code) ? TSide::Punctuation : TSide::Other;
}

// What stands just before piece At (Before) or just after it, as the rule sees it.
TSide Neighbour(const TPieces& Pieces, size_t At, bool Before) {
  for (size_t k = At; Before ? k > 0 : k + 1 < Pieces.size();) {
    k = Before ? k - 1 : k + 1;
    const TPiece& piece = Pieces[k];
    if (piece.Kind == TPiece::Break) return TSide::White;
    if (piece.Kind == TPiece::Open || piece.Kind == TPiece::Close) return TSide::Punctuation;
    if (piece.Content.empty()) continue;
    // A text's first character may be escaped on writing: the escape is punctuation too.
    return SideOf(Before ? LastCode(piece.Content) : FirstCode(piece.Content));
  }
  return TSide::White;
}

bool LeftFlanking(TSide Before, TSide After) {
  return After != TSide::White && (After != TSide::Punctuation || Before != TSide::Other);
}
bool RightFlanking(TSide Before, TSide After) {
  return Before != TSide::White && (Before != TSide::Punctuation || After != TSide::Other);
}

// --- text ---

bool IsAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsHtmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// HTML shows a run of blanks and line ends as one blank.
std::string FoldBlanks(std::string_view Text) {
  std::string out;
  out.reserve(Text.size());
  for (const char c : Text) {
    if (IsHtmlSpace(c)) {
      if (out.empty() || out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

// Markdown's own characters in running text; what is special only at a line's
// start is handled where lines begin.
void AppendEscaped(std::string& Out, std::string_view Text) {
  for (size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    switch (c) {
      case '\\': case '`': case '*': case '_': case '[': case ']': case '<': case '~':
        Out += '\\';
        Out += c;
        break;
      case '&':
        // Only where it would start a character reference.
        if (i + 1 < Text.size() && (IsAsciiAlnum(Text[i + 1]) || Text[i + 1] == '#')) Out += '\\';
        Out += c;
        break;
      case '{':
        // "{{<" and "{{%" open a Hugo shortcode; a backslash keeps the pair apart.
        if (!Out.empty() && Out.back() == '{') Out += '\\';
        Out += c;
        break;
      default: Out += c;
    }
  }
}

// Characters that would make a line start a heading, a quotation, a list or a line.
void EscapeLineStart(std::string& Out, std::string_view Text, size_t& Used) {
  Used = 0;
  if (Text.empty()) return;
  const char c = Text.front();
  if (c == '#' || c == '>' || c == '+' || c == '-' || c == '=') {
    Out += '\\';
    Out += c;
    Used = 1;
    return;
  }
  size_t digits = 0;
  while (digits < Text.size() && digits < 10 && Text[digits] >= '0' && Text[digits] <= '9') ++digits;
  if (digits > 0 && digits < Text.size() && (Text[digits] == '.' || Text[digits] == ')')) {
    Out.append(Text.substr(0, digits));
    Out += '\\';
    Out += Text[digits];
    Used = digits + 1;
  }
}

std::string HtmlEscapeRaw(std::string_view Text, bool Attribute) {
  std::string out;
  for (const char c : Text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += Attribute ? "&quot;" : "\""; break;
      case '{': out += "&#123;"; break;  // no shortcode can start in raw HTML either
      case '\n': case '\r': out += ' '; break;  // a blank line would end the HTML block
      default: out += c;
    }
  }
  return out;
}

// A link or picture address: characters that would end the destination or open
// a shortcode are percent-encoded, which is how a browser sends them anyway.
std::string Destination(std::string_view Url) {
  std::string out;
  constexpr char Hex[] = "0123456789ABCDEF";
  for (const char c : Url) {
    const auto b = static_cast<unsigned char>(c);
    if (b <= 0x20 || b == 0x7F || c == '<' || c == '>' || c == '(' || c == ')' || c == '\\' || c == '{' ||
        c == '}' || c == '`') {
      out += '%';
      out += Hex[b >> 4];
      out += Hex[b & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

// The look a span gives its text that Markdown cannot say (colour, highlight,
// size), as a style attribute's checked value; empty for none.
std::string SpanLook(const THtmlNode& Span) {
  TKeptStyle look = ReadKeptStyle(Span.Attr("style"));
  look.Align.clear();
  return look.Text();
}

// The alignment a block asks for, as a style attribute's value; empty for none.
std::string BlockLook(const THtmlNode& Block) {
  TKeptStyle look;
  look.Align = ReadKeptStyle(Block.Attr("style")).Align;
  return look.Text();
}

class TConverter {
public:
  int RawHtml = 0;

  std::string Blocks(const THtmlNode& Parent, int Depth, bool InListItem = false);

private:
  struct TBlock {
    std::string Text;
    // The look of the page's block it came from (BlockLook), kept by an HTML box around it.
    std::string Look = {};
    char List = 0;  // 'u' or 'o' for a list, with the marker it used
    bool InterruptsParagraph = false;
    char Marker = 0;
    bool Paragraph = false;
  };

  void CollectBlocks(const THtmlNode& Parent, int Depth, std::vector<TBlock>& Out, TPieces& Inline);
  void FlushParagraph(TPieces& Inline, std::vector<TBlock>& Out);
  void Inline(const THtmlNode& Node, TPieces& Out, int Depth, unsigned Active);
  void InlineChildren(const THtmlNode& Node, TPieces& Out, int Depth, unsigned Active);
  void Styled(const THtmlNode& Node, TPieces& Out, int Depth, unsigned Active, TStyle Style);
  void Link(const THtmlNode& Node, TPieces& Out, int Depth, unsigned Active);
  void InlineHtml(const THtmlNode& Node, TPieces& Out, int Depth, unsigned Active, std::string Open, std::string_view Close);
  void CodeSpan(const THtmlNode& Node, TPieces& Out);
  // How a line break inside the text is written: a blank (where Markdown has no
  // line to break), a hard break, or "<br>" (a table cell, which is one line).
  enum class TBreaks { Blank, Hard, Html };
  std::string Assemble(TPieces& Pieces, TBreaks Breaks);
  std::string ListBlock(const THtmlNode& List, int Depth, char Marker);
  std::string CodeBlock(const THtmlNode& Pre);
  std::string TableBlock(const THtmlNode& Table, int Depth);
  std::string Raw(const THtmlNode& Node);
  void SerializeInto(const THtmlNode& Node, std::string& Out, int Depth);
};

std::string TConverter::Raw(const THtmlNode& Node) {
  ++RawHtml;
  std::string out;
  SerializeInto(Node, out, 0);
  return out;
}

void TConverter::SerializeInto(const THtmlNode& Node, std::string& Out, int Depth) {
  if (Node.IsText()) {
    Out += HtmlEscapeRaw(Node.Text(), false);
    return;
  }
  if (!Node.IsElement()) return;
  const std::string tag = Node.Tag();
  if (IsOneOf(tag, DroppedTags)) return;
  if (Depth > MaxDepth) {
    Out += HtmlEscapeRaw(Node.AllText(), false);
    return;
  }
  // A tag name the page made up may hold anything; only its content comes along.
  if (tag.empty() || tag.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") != std::string::npos) {
    for (size_t i = 0; i < Node.ChildCount(); ++i) SerializeInto(Node.Child(i), Out, Depth + 1);
    return;
  }
  Out += '<';
  Out += tag;
  Node.ForEachAttr([&](std::string_view Name, std::string_view Value) {
    // Handlers never come along, as the post's clean-up already made sure.
    if (LowerAscii(Name).starts_with("on")) return;
    Out += ' ';
    Out += HtmlEscapeRaw(Name, true);
    Out += "=\"";
    Out += HtmlEscapeRaw(Value, true);
    Out += '"';
  });
  Out += '>';
  if (IsOneOf(tag, VoidTags)) return;
  for (size_t i = 0; i < Node.ChildCount(); ++i) SerializeInto(Node.Child(i), Out, Depth + 1);
  Out += "</";
  Out += tag;
  Out += '>';
}

// Blanks and breaks at a run's edges go outside it: "** 바다**" would not open,
// and "**" after a line break would not close.
TPieces TakeEdges(TPieces& Inner, bool Leading) {
  TPieces taken;
  while (!Inner.empty()) {
    TPiece& edge = Leading ? Inner.front() : Inner.back();
    const auto drop = [&] {
      if (Leading) Inner.erase(Inner.begin());
      else Inner.pop_back();
    };
    if (edge.Kind == TPiece::Break) {
      taken.push_back(edge);
      drop();
      continue;
    }
    if (edge.Kind != TPiece::Text) break;
    const size_t kept = Leading ? edge.Content.find_first_not_of(' ') : edge.Content.find_last_not_of(' ');
    if (kept == std::string::npos) {
      if (!edge.Content.empty()) taken.push_back({TPiece::Text, " ", {}});
      drop();
      continue;
    }
    if (Leading && kept > 0) {
      edge.Content.erase(0, kept);
      taken.push_back({TPiece::Text, " ", {}});
    } else if (!Leading && kept + 1 < edge.Content.size()) {
      edge.Content.resize(kept + 1);
      taken.push_back({TPiece::Text, " ", {}});
    }
    break;
  }
  if (!Leading) std::reverse(taken.begin(), taken.end());
  return taken;
}

bool HasVisible(const TPieces& Pieces) {
  for (const auto& piece : Pieces)
    if (piece.Kind == TPiece::Markup || (piece.Kind == TPiece::Text && piece.Content.find_first_not_of(' ') != std::string::npos))
      return true;
  return false;
}

void Append(TPieces& Out, TPieces&& More) {
  for (auto& piece : More) Out.push_back(std::move(piece));
}

void TConverter::Styled(const THtmlNode& Node, TPieces& Out, int Depth, unsigned Active, TStyle Style) {
  const unsigned bit = 1u << static_cast<unsigned>(Style);
  if ((Active & bit) != 0) return InlineChildren(Node, Out, Depth, Active);
  TPieces inner;
  InlineChildren(Node, inner, Depth, Active | bit);
  if (!HasVisible(inner)) return Append(Out, std::move(inner));
  TPieces leading = TakeEdges(inner, true);
  TPieces trailing = TakeEdges(inner, false);
  Append(Out, std::move(leading));
  Out.push_back({TPiece::Open, {}, Style});
  Append(Out, std::move(inner));
  Out.push_back({TPiece::Close, {}, Style});
  Append(Out, std::move(trailing));
}

void TConverter::InlineHtml(const THtmlNode& Node, TPieces& Out, int Depth, unsigned Active, std::string Open,
                            std::string_view Close) {
  TPieces inner;
  InlineChildren(Node, inner, Depth, Active);
  if (!HasVisible(inner)) return Append(Out, std::move(inner));
  ++RawHtml;
  Out.push_back({TPiece::Markup, std::move(Open), {}});
  Append(Out, std::move(inner));
  Out.push_back({TPiece::Markup, std::string(Close), {}});
}

void TConverter::Link(const THtmlNode& Node, TPieces& Out, int Depth, unsigned Active) {
  const std::string_view href = Node.Attr("href");
  if (href.empty() || LowerAscii(href.substr(0, 11)) == "javascript:") return InlineChildren(Node, Out, Depth, Active);
  TPieces inner;
  InlineChildren(Node, inner, Depth, Active);
  if (!HasVisible(inner)) return;
  TPieces leading = TakeEdges(inner, true);
  TPieces trailing = TakeEdges(inner, false);
  Append(Out, std::move(leading));
  Out.push_back({TPiece::Markup, "[", {}});
  Append(Out, std::move(inner));
  Out.push_back({TPiece::Markup, "](" + Destination(href) + ")", {}});
  Append(Out, std::move(trailing));
}

// Text of a code element or block, its line breaks as line ends.
std::string CodeText(const THtmlNode& Node, int Depth = 0) {
  if (Node.IsText()) return std::string(Node.Text());
  if (Node.Is("br")) return "\n";
  if (Depth > MaxDepth) return Node.AllText();
  std::string text;
  for (size_t i = 0; i < Node.ChildCount(); ++i) text += CodeText(Node.Child(i), Depth + 1);
  return text;
}

// The language a code block names ("language-NAME" on its pre or its code), as
// the fence's info string; empty unless it is a plain word.
std::string CodeLanguage(const THtmlNode& Pre) {
  constexpr std::string_view Prefix = "language-";
  THtmlNode code;
  for (size_t i = 0; i < Pre.ChildCount() && !code; ++i)
    if (Pre.Child(i).Is("code")) code = Pre.Child(i);
  for (const THtmlNode& node : {Pre, code}) {
    if (!node) continue;
    const std::string_view classes = node.Attr("class");
    for (size_t at = classes.find(Prefix); at != std::string_view::npos; at = classes.find(Prefix, at + 1)) {
      if (at > 0 && classes[at - 1] != ' ') continue;
      std::string_view name = classes.substr(at + Prefix.size());
      name = name.substr(0, name.find(' '));
      const bool plain = !name.empty() && name.size() <= 32 &&
                         name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+#-_.") ==
                             std::string_view::npos;
      if (plain) return std::string(name);
    }
  }
  return {};
}

size_t LongestRun(std::string_view Text, char C) {
  size_t longest = 0;
  size_t run = 0;
  for (const char c : Text) {
    run = c == C ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}


void TConverter::CodeSpan(const THtmlNode& Node, TPieces& Out) {
  std::string text = CodeText(Node);
  for (auto& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  if (text.empty()) return;
  if (HoldsTemplateText(text)) {
    // Hugo reads shortcodes and Liquid its tags even inside code, where no escape works.
    ++RawHtml;
    Out.push_back({TPiece::Markup, "<code>" + HtmlEscapeRaw(text, false) + "</code>", {}});
    return;
  }
  const std::string fence(LongestRun(text, '`') + 1, '`');
  const bool pad = text.front() == '`' || text.back() == '`' ||
                   (text.front() == ' ' && text.back() == ' ' && text.find_first_not_of(' ') != std::string::npos);
  Out.push_back({TPiece::Markup, fence + (pad ? " " : "") + text + (pad ? " " : "") + fence, {}});
}

void TConverter::InlineChildren(const THtmlNode& Node, TPieces& Out, int Depth, unsigned Active) {
  for (size_t i = 0; i < Node.ChildCount(); ++i) Inline(Node.Child(i), Out, Depth + 1, Active);
}

void TConverter::Inline(const THtmlNode& Node, TPieces& Out, int Depth, unsigned Active) {
  if (Node.IsText()) {
    Out.push_back({TPiece::Text, FoldBlanks(Node.Text()), {}});
    return;
  }
  if (!Node.IsElement()) return;
  if (Depth > MaxDepth) {
    Out.push_back({TPiece::Text, FoldBlanks(Node.AllText()), {}});
    return;
  }
  const std::string tag = Node.Tag();
  if (tag == "br") return Out.push_back({TPiece::Break, {}, {}});
  if (tag == "b" || tag == "strong") return Styled(Node, Out, Depth, Active, TStyle::Strong);
  if (tag == "i" || tag == "em") return Styled(Node, Out, Depth, Active, TStyle::Em);
  if (tag == "s" || tag == "strike" || tag == "del") return Styled(Node, Out, Depth, Active, TStyle::Strike);
  if (tag == "a") return Link(Node, Out, Depth, Active);
  if (tag == "code") return CodeSpan(Node, Out);
  // Underline and the look of a span are no Markdown: they stay HTML around Markdown text.
  if (tag == "u" || tag == "ins") return InlineHtml(Node, Out, Depth, Active, "<u>", "</u>");
  if (tag == "span")
    if (const std::string look = SpanLook(Node); !look.empty())
      return InlineHtml(Node, Out, Depth, Active, "<span style=\"" + look + "\">", "</span>");
  if (tag == "img") {
    const std::string_view src = Node.Attr("src");
    if (src.empty()) return;
    std::string alt;
    AppendEscaped(alt, FoldBlanks(Node.Attr("alt")));
    Out.push_back({TPiece::Markup, "![" + alt + "](" + Destination(src) + ")", {}});
    return;
  }
  if (tag == "wbr" || IsOneOf(tag, DroppedTags)) return;
  if (IsOneOf(tag, TransparentTags)) return InlineChildren(Node, Out, Depth, Active);
  if (tag == "p" || tag == "div" || tag == "center" || tag == "section" || tag == "article") {
    // A block inside running text: its own line, as a browser shows it.
    Out.push_back({TPiece::Break, {}, {}});
    InlineChildren(Node, Out, Depth, Active);
    Out.push_back({TPiece::Break, {}, {}});
    return;
  }
  Out.push_back({TPiece::Markup, Raw(Node), {}});
}

std::string TConverter::Assemble(TPieces& Pieces, TBreaks Breaks) {
  // Each run of emphasis is written as Markdown only where its marks open and close.
  std::vector<size_t> openers;
  std::vector<bool> asMarkdown(Pieces.size(), true);
  for (size_t i = 0; i < Pieces.size(); ++i) {
    if (Pieces[i].Kind == TPiece::Open) openers.push_back(i);
    if (Pieces[i].Kind != TPiece::Close || openers.empty()) continue;
    const size_t open = openers.back();
    openers.pop_back();
    const bool opens = LeftFlanking(Neighbour(Pieces, open, true), Neighbour(Pieces, open, false));
    const bool closes = RightFlanking(Neighbour(Pieces, i, true), Neighbour(Pieces, i, false));
    if (!(opens && closes)) {
      asMarkdown[open] = asMarkdown[i] = false;
      ++RawHtml;
    }
  }

  std::string out;
  bool lineStart = true;
  bool htmlBreak = false;
  const auto writeBreak = [&] {
    if (!htmlBreak) return;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    out += "<br>";
    htmlBreak = false;
  };
  for (size_t i = 0; i < Pieces.size(); ++i) {
    const TPiece& piece = Pieces[i];
    switch (piece.Kind) {
      case TPiece::Text: {
        std::string_view text = piece.Content;
        if (lineStart || htmlBreak || (!out.empty() && out.back() == ' '))
          while (text.starts_with(' ')) text.remove_prefix(1);
        if (text.empty()) break;
        writeBreak();
        if (lineStart) {
          size_t used = 0;
          EscapeLineStart(out, text, used);
          text.remove_prefix(used);
        }
        AppendEscaped(out, text);
        lineStart = false;
        break;
      }
      case TPiece::Markup:
        writeBreak();
        out += piece.Content;
        lineStart = false;
        break;
      case TPiece::Open:
      case TPiece::Close: {
        const TStyleMarks& marks = StyleMarks[static_cast<size_t>(piece.Style)];
        if (piece.Kind == TPiece::Open) writeBreak();
        out += asMarkdown[i] ? marks.Markdown : piece.Kind == TPiece::Open ? marks.HtmlOpen : marks.HtmlClose;
        lineStart = false;
        break;
      }
      case TPiece::Break:
        while (!out.empty() && out.back() == ' ') out.pop_back();
        if (Breaks == TBreaks::Blank) {
          if (!out.empty()) out += ' ';
          break;
        }
        if (out.empty()) break;  // a break before any text shows nothing
        if (Breaks == TBreaks::Html) {
          // Written before what follows it: a break at the end shows nothing, and
          // the paragraphs of a cell break once between them.
          htmlBreak = true;
          break;
        }
        out += "\\\n";
        lineStart = true;
        break;
    }
  }
  // Breaks and blanks at the end show nothing, and a backslash there would show.
  while (!out.empty() && (out.back() == ' ' || out.back() == '\n')) {
    if (out.back() == '\n') {
      out.pop_back();
      if (!out.empty() && out.back() == '\\') out.pop_back();
    } else {
      out.pop_back();
    }
  }
  return out;
}

void TConverter::FlushParagraph(TPieces& Inline, std::vector<TBlock>& Out) {
  if (Inline.empty()) return;
  std::string text = Assemble(Inline, TBreaks::Hard);
  Inline.clear();
  if (!text.empty()) Out.push_back({std::move(text), {}, 0, false, 0, true});
}

// Each line of Text after the first gets Indent; blank lines stay blank.
std::string IndentLines(std::string_view First, std::string_view Text, std::string_view Indent) {
  std::string out(First);
  size_t start = 0;
  bool first = true;
  while (start <= Text.size()) {
    const size_t end = std::min(Text.find('\n', start), Text.size());
    const std::string_view line = Text.substr(start, end - start);
    if (!first) {
      out += '\n';
      if (!line.empty()) out += Indent;
    }
    out += line;
    first = false;
    start = end + 1;
  }
  return out;
}

std::string TConverter::ListBlock(const THtmlNode& List, int Depth, char Marker) {
  const bool ordered = List.Is("ol");
  long number = 1;
  if (ordered && !List.Attr("start").empty()) {
    number = 0;
    for (const char c : List.Attr("start")) {
      if (c < '0' || c > '9' || number > 99999999) break;
      number = number * 10 + (c - '0');
    }
  }
  std::string out;
  for (size_t i = 0; i < List.ChildCount(); ++i) {
    const THtmlNode item = List.Child(i);
    if (item.IsText() && FoldBlanks(item.Text()).find_first_not_of(' ') == std::string::npos) continue;
    std::string marker = ordered ? std::to_string(number++) + Marker : std::string(1, Marker);
    std::string content;
    if (item.Is("li")) {
      content = Blocks(item, Depth + 1, true);
    } else {
      std::vector<TBlock> blocks;
      TPieces inline_;
      Inline(item, inline_, Depth + 1, 0);
      FlushParagraph(inline_, blocks);
      if (!blocks.empty()) content = blocks.front().Text;
    }
    if (!out.empty()) out += '\n';
    const std::string indent(marker.size() + 1, ' ');
    out += content.empty() ? marker : IndentLines(marker + " ", content, indent);
  }
  return out;
}

std::string TConverter::CodeBlock(const THtmlNode& Pre) {
  std::string text = CodeText(Pre);
  std::string clean;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') continue;
      clean += '\n';
      continue;
    }
    clean += text[i];
  }
  while (!clean.empty() && clean.back() == '\n') clean.pop_back();
  if (HoldsTemplateText(clean)) {
    ++RawHtml;
    std::string html = "<pre><code>";
    for (const char c : clean) html += c == '\n' ? std::string("&#10;") : HtmlEscapeRaw(std::string_view(&c, 1), false);
    return html + "</code></pre>";
  }
  const std::string fence(std::max<size_t>(3, LongestRun(clean, '`') + 1), '`');
  return fence + CodeLanguage(Pre) + "\n" + clean + (clean.empty() ? "" : "\n") + fence;
}

// Rows of a table whose cells hold only running text and merge nothing; false otherwise.
bool SimpleRows(const THtmlNode& Table, std::vector<std::vector<THtmlNode>>& Rows, int Depth) {
  for (size_t i = 0; i < Table.ChildCount(); ++i) {
    const THtmlNode child = Table.Child(i);
    if (child.IsText()) continue;
    const std::string tag = child.Tag();
    if (tag == "thead" || tag == "tbody" || tag == "tfoot") {
      if (!SimpleRows(child, Rows, Depth + 1)) return false;
    } else if (tag == "tr") {
      std::vector<THtmlNode> cells;
      for (size_t c = 0; c < child.ChildCount(); ++c) {
        const THtmlNode cell = child.Child(c);
        if (cell.IsText()) continue;
        if (!cell.Is("td") && !cell.Is("th")) return false;
        const auto merged = [&](std::string_view Name) {
          const std::string_view value = cell.Attr(Name);
          return !value.empty() && value != "1";
        };
        if (merged("colspan") || merged("rowspan")) return false;
        // Markdown's cells have no look of their own: a cell or a block in it that has one keeps the table HTML.
        if (!ReadKeptStyle(cell.Attr("style")).Text().empty()) return false;
        const THtmlNode inner = cell.Find([](const THtmlNode& Node) {
          const std::string t = Node.Tag();
          return t == "table" || t == "ul" || t == "ol" || t == "pre" || t == "blockquote" || t == "hr" || IsHeading(t) ||
                 ((t == "p" || t == "div") && !BlockLook(Node).empty());
        });
        if (inner) return false;
        cells.push_back(cell);
      }
      Rows.push_back(std::move(cells));
    } else if (tag != "caption" && tag != "colgroup" && tag != "col") {
      return false;
    }
  }
  return true;
}

// Markdown's table has a header row: a table of the page has one only where its
// first row is in thead or is all header cells.
bool HasHeaderRow(const std::vector<std::vector<THtmlNode>>& Rows) {
  if (Rows.empty() || Rows[0].empty()) return false;
  if (Rows[0][0].Parent().Parent().Is("thead")) return true;
  for (const THtmlNode& cell : Rows[0])
    if (!cell.Is("th")) return false;
  return true;
}

std::string TConverter::TableBlock(const THtmlNode& Table, int Depth) {
  std::vector<std::vector<THtmlNode>> rows;
  if (!SimpleRows(Table, rows, Depth) || rows.empty() || Depth > MaxDepth || !HasHeaderRow(rows)) return Raw(Table);
  size_t columns = 0;
  for (const auto& row : rows) columns = std::max(columns, row.size());
  if (columns == 0) return {};
  std::string out;
  for (size_t r = 0; r < rows.size(); ++r) {
    out += '|';
    for (size_t c = 0; c < columns; ++c) {
      std::string text;
      if (c < rows[r].size()) {
        TPieces pieces;
        InlineChildren(rows[r][c], pieces, Depth + 1, 0);
        for (const char ch : Assemble(pieces, TBreaks::Html)) {
          // A cell ends at any unescaped pipe, inside code too.
          if (ch == '|') text += '\\';
          text += ch;
        }
      }
      out += ' ' + text + (text.empty() ? "|" : " |");
    }
    out += '\n';
    if (r == 0) {
      out += '|';
      for (size_t c = 0; c < columns; ++c) out += " --- |";
      out += '\n';
    }
  }
  out.pop_back();
  return out;
}

void TConverter::CollectBlocks(const THtmlNode& Parent, int Depth, std::vector<TBlock>& Out, TPieces& Inline_) {
  for (size_t i = 0; i < Parent.ChildCount(); ++i) {
    const THtmlNode node = Parent.Child(i);
    if (!node.IsElement() || Depth > MaxDepth) {
      Inline(node, Inline_, Depth + 1, 0);
      continue;
    }
    const std::string tag = node.Tag();
    if (IsOneOf(tag, DroppedTags)) continue;
    const bool block = IsOneOf(tag, BlockTags);
    const bool known = block || IsOneOf(tag, TransparentTags) || tag == "br" || tag == "b" || tag == "strong" ||
                       tag == "i" || tag == "em" || tag == "s" || tag == "strike" || tag == "del" || tag == "a" ||
                       tag == "code" || tag == "img" || tag == "wbr" || tag == "u";
    if (!block && known) {
      Inline(node, Inline_, Depth + 1, 0);
      continue;
    }
    FlushParagraph(Inline_, Out);
    if (!known) {
      Out.push_back({Raw(node)});
    } else if (tag == "p" || tag == "div" || tag == "section" || tag == "article" || tag == "header" ||
               tag == "footer" || tag == "center" || tag == "figure" || tag == "figcaption" || tag == "main" ||
               tag == "aside" || tag == "nav" || tag == "address") {
      const std::string look = BlockLook(node);
      if (look.empty()) {
        CollectBlocks(node, Depth + 1, Out, Inline_);
        FlushParagraph(Inline_, Out);
        continue;
      }
      // A block's alignment holds for each block of its content that names none of its own.
      std::vector<TBlock> inner;
      CollectBlocks(node, Depth + 1, inner, Inline_);
      FlushParagraph(Inline_, inner);
      for (TBlock& held : inner) {
        if (held.Look.empty()) held.Look = look;
        Out.push_back(std::move(held));
      }
    } else if (IsHeading(tag)) {
      TPieces pieces;
      InlineChildren(node, pieces, Depth + 1, 0);
      std::string text = Assemble(pieces, TBreaks::Blank);
      if (text.empty()) continue;
      // A closing run of "#" would be taken off the heading.
      if (text.back() == '#') text.insert(text.size() - 1, "\\");
      Out.push_back({std::string(static_cast<size_t>(tag[1] - '0'), '#') + " " + text, BlockLook(node)});
    } else if (tag == "ul" || tag == "ol") {
      const char kind = tag == "ul" ? 'u' : 'o';
      // Two lists in a row with one marker would be read as one list.
      const bool follows = !Out.empty() && Out.back().List == kind;
      const char marker = kind == 'u' ? (follows && Out.back().Marker == '-' ? '+' : '-')
                                      : (follows && Out.back().Marker == '.' ? ')' : '.');
      std::string text = ListBlock(node, Depth, marker);
      if (text.empty()) continue;
      // Only a bullet list or one starting at 1 may interrupt a paragraph.
      const bool interrupts = kind == 'u' || text.starts_with("1.") || text.starts_with("1)");
      Out.push_back({std::move(text), {}, kind, interrupts, marker});
    } else if (tag == "blockquote") {
      const std::string inner = Blocks(node, Depth + 1);
      if (inner.empty()) continue;
      std::string text = "> ";
      for (const char c : inner) {
        text += c;
        if (c == '\n') text += "> ";
      }
      // Blank lines inside stay bare ">".
      std::string quoted;
      for (size_t at = 0; at < text.size(); ++at) {
        if (text.compare(at, 3, "> \n") == 0) {
          quoted += ">\n";
          at += 2;
        } else {
          quoted += text[at];
        }
      }
      Out.push_back({std::move(quoted)});
    } else if (tag == "pre") {
      Out.push_back({CodeBlock(node)});
    } else if (tag == "hr") {
      Out.push_back({"---"});
    } else if (tag == "table") {
      std::string text = TableBlock(node, Depth);
      if (!text.empty()) Out.push_back({std::move(text)});
    }
  }
}

std::string TConverter::Blocks(const THtmlNode& Parent, int Depth, bool InListItem) {
  std::vector<TBlock> blocks;
  TPieces inline_;
  CollectBlocks(Parent, Depth, blocks, inline_);
  FlushParagraph(inline_, blocks);
  std::string out;
  for (size_t i = 0; i < blocks.size(); ++i) {
    const std::string& look = blocks[i].Look;
    const bool opens = !look.empty() && (i == 0 || blocks[i - 1].Look != look);
    if (i > 0) {
      // In a list item a paragraph and the list below it stay together, keeping the list tight.
      const bool tight = InListItem && blocks[i].List != 0 && blocks[i].InterruptsParagraph && blocks[i - 1].Paragraph &&
                         blocks[i - 1].Look == look;
      out += tight ? "\n" : "\n\n";
    }
    // A run of blocks of one look goes into one HTML box; the blank lines inside
    // let Markdown read what the box holds.
    if (opens) {
      ++RawHtml;
      out += "<div style=\"" + look + "\">\n\n";
    }
    out += blocks[i].Text;
    if (!look.empty() && (i + 1 == blocks.size() || blocks[i + 1].Look != look)) out += "\n\n</div>";
  }
  return out;
}

}  // namespace

TMarkdownText HtmlToMarkdown(std::string_view Html) {
  TMarkdownText result;
  // A body whose parse would cost more than its size allows is read flat.
  auto document = std::make_unique<THtmlDocument>(Html);
  if (document->Refused()) document = std::make_unique<THtmlDocument>(FlattenedPage(Html));
  const THtmlNode root = document->Root();
  THtmlNode body;
  for (size_t i = 0; i < root.ChildCount(); ++i)
    if (root.Child(i).Is("body")) body = root.Child(i);
  if (!body) return result;
  TConverter converter;
  result.Markdown = converter.Blocks(body, 0);
  result.RawHtml = converter.RawHtml;
  return result;
}

}  // namespace tavrin
