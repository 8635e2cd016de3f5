// Path and query parameters of a request target, as the stand-ins route them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavrin::testsites {

struct RequestTarget {
  std::string Path;
  std::vector<std::pair<std::string, std::string>> Params;  // in order, not unescaped

  static RequestTarget Parse(std::string_view Target);
  // Value of the first parameter of that name (exact), if any.
  std::optional<std::string> Param(std::string_view Name) const;
  // The value, or empty text when the parameter is missing.
  std::string ParamOr(std::string_view Name, std::string_view Default = {}) const;
  // The value read as a whole number; Default when missing, 0 when not a number.
  int IntParam(std::string_view Name, int Default = 0) const;
};

}  // namespace tavrin::testsites
