// Fills "%s" and "%d" placeholders in order. Unlike printf, the values can never
// be taken for formats, and the cost is linear in the result.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace tavrin {

class FormatArg {
public:
  FormatArg(std::string_view Text) : value_(Text) {}
  FormatArg(const std::string& Text) : value_(std::string_view(Text)) {}
  FormatArg(const char* Text) : value_(std::string_view(Text)) {}
  FormatArg(int Number) : value_(static_cast<int64_t>(Number)) {}
  FormatArg(int64_t Number) : value_(Number) {}
  std::string_view Text(std::string& Scratch) const;

private:
  std::variant<std::string_view, int64_t> value_;
};

std::string FormatText(std::string_view Pattern, std::initializer_list<FormatArg> Args);

}  // namespace tavrin
