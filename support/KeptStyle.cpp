/*
 * Splits a style attribute into declarations, checks the values it keeps and writes them out again
 * in one normal form. ReadKeptStyle hands colours and sizes to CssColor and CssFontSize, which
 * answer with an empty string for what they refuse. Only ReadKeptStyle turns black text and a
 * white highlight into none, so a direct caller of CssColor still gets "#000000" for black. Text
 * then joins what is left and is also what Empty goes by.
 */
#include "support/KeptStyle.h"

#include <array>

#include "support/AsciiText.h"

namespace tavrin {

namespace {

// Both parts are lower case: Name is compared with lowered text, and Hex has to equal what the
// other colour forms give, or black and white would not be recognised as defaults.
struct TNamedColor {
  std::string_view Name, Hex;
};

// The names authors' editors write; any other name is no colour of ours.
constexpr std::array<TNamedColor, 22> NamedColors{{
    {"black", "#000000"},  {"white", "#ffffff"},   {"red", "#ff0000"},    {"green", "#008000"},
    {"blue", "#0000ff"},   {"yellow", "#ffff00"},  {"orange", "#ffa500"}, {"purple", "#800080"},
    {"gray", "#808080"},   {"grey", "#808080"},    {"silver", "#c0c0c0"}, {"maroon", "#800000"},
    {"navy", "#000080"},   {"olive", "#808000"},   {"teal", "#008080"},   {"lime", "#00ff00"},
    {"aqua", "#00ffff"},   {"cyan", "#00ffff"},    {"fuchsia", "#ff00ff"}, {"magenta", "#ff00ff"},
    {"pink", "#ffc0cb"},   {"brown", "#a52a2a"},
}};

// Takes lower-case digits only, so the text must be lowered first, as CssColor does.
bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// Value must lie within 0 to 255, or the index leaves the table; RgbColor checks this before
// calling. 31 gives "1f".
void AppendHexByte(std::string& Out, int Value) {
  constexpr char Digits[] = "0123456789abcdef";
  Out += Digits[Value >> 4];
  Out += Digits[Value & 15];
}

// "rgb(31, 31, 31)", also with the leading zeros SmartEditor 3 writes ("rgb(031,031,031)").
std::string RgbColor(std::string_view Inner) {
  std::string out = "#";
  for (int part = 0; part < 3; ++part) {
    Inner = TrimBlanks(Inner);
    int value = 0;
    size_t digits = 0;
    // At most three digits are taken, which admits "031" but leaves the last digit of "0255"
    // standing where a comma or the end must be, so that text is refused.
    while (digits < Inner.size() && Inner[digits] >= '0' && Inner[digits] <= '9' && digits < 3)
      value = value * 10 + (Inner[digits++] - '0');
    if (digits == 0 || value > 255) return {};
    Inner.remove_prefix(digits);
    Inner = TrimBlanks(Inner);
    if (part < 2) {
      if (Inner.empty() || Inner.front() != ',') return {};
      Inner.remove_prefix(1);
    }
    AppendHexByte(out, value);
  }
  // Anything after the third number, such as a fourth one, refuses the whole colour.
  return Inner.empty() ? out : std::string();
}

// A number of at most three digits and two decimals, within [Low, High].
bool SaneNumber(std::string_view Number, double Low, double High) {
  const size_t dot = Number.find('.');
  const std::string_view whole = Number.substr(0, dot);
  const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : Number.substr(dot + 1);
  // Digits are required on both sides of a dot: "0.5" passes, ".5" and "5." do not.
  if (whole.empty() || whole.size() > 3 || fraction.size() > 2 || (dot != std::string_view::npos && fraction.empty()))
    return false;
  double value = 0;
  for (const char c : whole) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  double scale = 0.1;
  for (const char c : fraction) {
    if (c < '0' || c > '9') return false;
    value += (c - '0') * scale;
    scale /= 10;
  }
  return value >= Low && value <= High;
}

}  // namespace

std::string CssColor(std::string_view Value) {
  const std::string value = LowerAscii(TrimBlanks(Value));
  // The short form doubles each digit: "#1af" becomes "#11aaff".
  if (value.size() == 4 && value[0] == '#' && IsHex(value[1]) && IsHex(value[2]) && IsHex(value[3]))
    return std::string{'#', value[1], value[1], value[2], value[2], value[3], value[3]};
  if (value.size() == 7 && value[0] == '#') {
    for (size_t i = 1; i < 7; ++i)
      if (!IsHex(value[i])) return {};
    return value;
  }
  // The five characters taken off are "rgb(" in front and ")" at the end.
  if (value.starts_with("rgb(") && value.ends_with(")")) return RgbColor(std::string_view(value).substr(4, value.size() - 5));
  for (const auto& [name, hex] : NamedColors)
    if (value == name) return std::string(hex);
  return {};
}

std::string CssFontSize(std::string_view Value) {
  const std::string value = LowerAscii(TrimBlanks(Value));
  struct TUnit {
    std::string_view Name;
    double Low, High;
  };
  // No unit here is the ending of another, so the first match decides. "1.5rem" does end in "em",
  // but the number left is "1.5r", which SaneNumber refuses.
  for (const TUnit unit : {TUnit{"px", 6, 72}, TUnit{"pt", 5, 54}, TUnit{"em", 0.5, 5}, TUnit{"%", 50, 500}}) {
    if (!value.ends_with(unit.Name)) continue;
    const std::string_view number = TrimBlanks(std::string_view(value).substr(0, value.size() - unit.Name.size()));
    if (!SaneNumber(number, unit.Low, unit.High)) return {};
    return std::string(number) + std::string(unit.Name);
  }
  return {};
}

TKeptStyle ReadKeptStyle(std::string_view Style) {
  TKeptStyle kept;
  while (!Style.empty()) {
    const size_t end = Style.find(';');
    const std::string_view declaration = Style.substr(0, end);
    // Style moves on before the declaration is looked at, so the continue below for one without a
    // colon cannot loop forever.
    Style = end == std::string_view::npos ? std::string_view() : Style.substr(end + 1);
    const size_t colon = declaration.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string name = LowerAscii(TrimBlanks(declaration.substr(0, colon)));
    const std::string_view value = TrimBlanks(declaration.substr(colon + 1));
    if (name == "text-align") {
      const std::string way = LowerAscii(value);
      if (way == "left" || way == "center" || way == "right" || way == "justify") kept.Align = way;
    } else if (name == "color") {
      const std::string color = CssColor(value);
      // The last readable declaration wins. "color:red;color:black" ends with no colour, because
      // black clears the earlier one, while an unreadable value leaves the earlier one in place.
      if (!color.empty()) kept.Color = color == "#000000" ? std::string() : color;
    } else if (name == "background-color") {
      const std::string color = CssColor(value);
      if (!color.empty()) kept.Background = color == "#ffffff" ? std::string() : color;
    } else if (name == "font-size") {
      const std::string size = CssFontSize(value);
      // A refused size likewise keeps the one read before it.
      if (!size.empty()) kept.FontSize = size;
    }
  }
  return kept;
}

// The order is fixed here, whatever the order in the source, so equal styles give equal text.
std::string TKeptStyle::Text() const {
  std::string out;
  const auto add = [&](std::string_view Name, const std::string& Value) {
    if (Value.empty()) return;
    if (!out.empty()) out += ';';
    out += Name;
    out += ':';
    out += Value;
  };
  // Align itself may hold "left", yet it is not written, so a style with nothing else counts as
  // Empty.
  add("text-align", Align == "left" ? std::string() : Align);
  add("color", Color);
  add("background-color", Background);
  add("font-size", FontSize);
  return out;
}

}  // namespace tavrin
