// The names of a WordPress export written in parts: "<name>.001.wordpress.xml",
// "<name>.002.wordpress.xml", ... beside where the whole export would be, in
// the order they are imported; and the mark that the last part carries, so a
// check of the parts can tell a set whose end is missing.
#pragma once

#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

// Part Number (from 1) of the export at WholePath: the number goes before
// ".wordpress.xml", else before the file's extension, else after the name.
std::string WxrPartPath(std::string_view WholePath, int Number);

struct TWxrPartName {
  std::string WholePath;  // the export the part belongs to
  int Number = 0;
};

// What WxrPartPath made Path from; none for a name it cannot have made.
std::optional<TWxrPartName> ParseWxrPartPath(std::string_view Path);

// The parts of the export at WholePath that are in its folder, by number
// (gaps and all).
std::vector<std::string> FindWxrParts(const std::string& WholePath);

// The XML comment the last part ends with, naming how many parts there are.
std::string WxrLastPartMark(int Count);
// The count a comment's text names when it is that mark.
std::optional<int> ReadWxrLastPartMark(std::string_view CommentText);

// The XML comment before a post whose number follows posts the run could not
// write, numbered First to Last: a gap in the numbers that is no part left out.
std::string WxrLeftOutMark(int First, int Last);
// The numbers a comment's text names when it is that mark.
std::optional<std::pair<int, int>> ReadWxrLeftOutMark(std::string_view CommentText);

}  // namespace tavrin
