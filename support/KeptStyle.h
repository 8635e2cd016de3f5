// The look of a post's text that carries its author's meaning (alignment,
// text colour, highlight, size), read out of a style attribute that is
// otherwise hostile input: only these properties pass, each in one checked
// form, and nothing else of the attribute ever reaches an output.
#pragma once

#include <string>
#include <string_view>

namespace tavrin {

struct TKeptStyle {
  std::string Align;       // "left", "center", "right", "justify"; empty for none
  std::string Color;       // "#rrggbb"
  std::string Background;  // "#rrggbb"
  std::string FontSize;    // a number and its unit: "13px", "10pt", "1.5em", "120%"

  // The style attribute's value that says it: "text-align:center;color:#ff0000"
  // (no alignment for "left", the default); empty when there is nothing to say.
  std::string Text() const;
  bool Empty() const { return Text().empty(); }
};

// The kept parts of a style attribute's value. A colour passes as #rgb,
// #rrggbb, rgb(r, g, b) or a common name, written #rrggbb; black text and a
// white highlight are every editor's defaults and pass as none. A size passes
// in px (6 to 72), pt (5 to 54), em (0.5 to 5) or % (50 to 500).
TKeptStyle ReadKeptStyle(std::string_view Style);

// A colour in one of the forms above as #rrggbb; empty for any other text.
std::string CssColor(std::string_view Value);
// A size in one of the forms above, as written without blanks; empty for any other text.
std::string CssFontSize(std::string_view Value);

}  // namespace tavrin
