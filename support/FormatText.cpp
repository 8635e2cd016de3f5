/*
 * Goes over the arguments twice: once to sum their lengths for a single reservation, once to fill
 * the placeholders. The argument's own type decides how it is written, so "%s" and "%d" are
 * interchangeable.
 */
#include "support/FormatText.h"

namespace tavrin {

// For a number the view points into Scratch, so it lasts only until Scratch changes or goes; a
// text argument leaves Scratch untouched.
std::string_view FormatArg::Text(std::string& Scratch) const {
  if (const auto* text = std::get_if<std::string_view>(&value_)) return *text;
  Scratch = std::to_string(std::get<int64_t>(value_));
  return Scratch;
}

std::string FormatText(std::string_view Pattern, std::initializer_list<FormatArg> Args) {
  std::string scratch;
  size_t total = Pattern.size();
  for (const auto& arg : Args) total += arg.Text(scratch).size();
  std::string result;
  result.reserve(total);
  auto next = Args.begin();
  size_t pos = 0;
  while (pos < Pattern.size()) {
    const size_t mark = Pattern.find('%', pos);
    if (mark == std::string_view::npos || mark + 1 >= Pattern.size()) {
      result.append(Pattern, pos);
      break;
    }
    result.append(Pattern, pos, mark - pos);
    const char kind = Pattern[mark + 1];
    if ((kind == 's' || kind == 'd') && next != Args.end()) {
      result += (next++)->Text(scratch);
    } else {
      // An unknown pair, "%%" included, and a placeholder with no argument left are copied as both
      // characters.
      result.append(Pattern, mark, 2);
    }
    pos = mark + 2;
  }
  return result;
}

}  // namespace tavrin
