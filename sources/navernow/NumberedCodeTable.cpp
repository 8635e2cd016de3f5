#include "sources/navernow/NumberedCodeTable.h"

#include <string>
#include <string_view>
#include <vector>

#include "sources/navernow/CodeBoxText.h"
#include "support/AsciiText.h"

namespace tavrin {

namespace {

constexpr size_t MaxNumberCellNodes = 50000;

// The table's rows, through its row groups; more than two means no code box.
std::vector<THtmlNode> Rows(const THtmlNode& Table) {
  std::vector<THtmlNode> rows;
  for (size_t i = 0; i < Table.ChildCount() && rows.size() < 2; ++i) {
    const THtmlNode child = Table.Child(i);
    if (child.Is("tr")) rows.push_back(child);
    if (child.Is("tbody") || child.Is("thead") || child.Is("tfoot"))
      for (size_t r = 0; r < child.ChildCount() && rows.size() < 2; ++r)
        if (child.Child(r).Is("tr")) rows.push_back(child.Child(r));
  }
  return rows;
}

// True when Text's lines, blanks aside, are 1, 2, ... N; Lines is set to N.
bool CountsLines(std::string_view Text, int& Lines) {
  Lines = 0;
  size_t at = 0;
  while (at <= Text.size()) {
    const size_t end = std::min(Text.find('\n', at), Text.size());
    const std::string_view line = TrimBlanks(Text.substr(at, end - at));
    at = end + 1;
    if (line.empty()) continue;
    if (line.size() > 6 || line.find_first_not_of("0123456789") != std::string_view::npos) return false;
    if (std::stoi(std::string(line)) != Lines + 1) return false;
    ++Lines;
  }
  return Lines > 0;
}

}  // namespace

THtmlNode NumberedCodeCell(const THtmlNode& Table) {
  const std::vector<THtmlNode> rows = Rows(Table);
  if (rows.size() != 1) return {};
  std::vector<THtmlNode> cells;
  for (size_t i = 0; i < rows[0].ChildCount() && cells.size() < 4; ++i)
    if (rows[0].Child(i).Is("td") || rows[0].Child(i).Is("th")) cells.push_back(rows[0].Child(i));
  if (cells.size() != 2 && cells.size() != 3) return {};
  // A number column is small: a cell much larger is no column of numbers, and
  // reading no more of it keeps nested tables from being read again at each level.
  bool whole = false;
  const std::string numberText = CodeBoxText(cells[0], MaxNumberCellNodes, &whole);
  int numbers = 0;
  if (!whole || !CountsLines(numberText, numbers)) return {};
  // A one-line box is only told from a table of two cells by the tool's own name.
  const bool named = LowerAscii(Table.Attr("class")).find("colorscripter") != std::string::npos;
  if (numbers < 2 && !named) return {};
  // The third cell holds at most the tool's mark.
  if (cells.size() == 3) {
    const std::string mark = CodeBoxText(cells[2], 16, &whole);
    if (!whole || TrimBlanks(mark).size() > 4) return {};
  }
  return cells[1];
}

}  // namespace tavrin
