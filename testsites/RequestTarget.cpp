/*
 * Splits a target at its first "?" and the query at each "&", then looks parameters up in that
 * list with escapes left as received.
 */
#include "testsites/RequestTarget.h"

#include <charconv>

namespace tavrin::testsites {

RequestTarget RequestTarget::Parse(std::string_view Target) {
  RequestTarget result;
  const auto q = Target.find('?');
  result.Path = std::string(Target.substr(0, q));
  if (q == std::string_view::npos) return result;
  std::string_view query = Target.substr(q + 1);
  while (!query.empty()) {
    const auto amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    const auto eq = pair.find('=');
    // Splits at the first "=" alone: "a=1=2&b" gives "a" with "1=2", and "b" with empty text.
    if (eq == std::string_view::npos)
      result.Params.emplace_back(std::string(pair), std::string());
    else
      result.Params.emplace_back(std::string(pair.substr(0, eq)), std::string(pair.substr(eq + 1)));
    // On the last pair amp is npos, and amp + 1 would wrap to 0 and loop forever.
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return result;
}

std::optional<std::string> RequestTarget::Param(std::string_view Name) const {
  for (const auto& [name, value] : Params)
    if (name == Name) return value;
  return std::nullopt;
}

std::string RequestTarget::ParamOr(std::string_view Name, std::string_view Default) const {
  const auto value = Param(Name);
  return value ? *value : std::string(Default);
}

int RequestTarget::IntParam(std::string_view Name, int Default) const {
  const auto text = Param(Name);
  if (!text) return Default;
  int value = 0;
  const auto [ptr, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
  // The whole text must be a number: "12" gives 12, while "12x", empty text or a value too large
  // for int gives 0, not Default.
  return ec == std::errc() && ptr == text->data() + text->size() ? value : 0;
}

}  // namespace tavrin::testsites
