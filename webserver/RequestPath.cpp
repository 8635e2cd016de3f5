#include "webserver/RequestPath.h"

#include "platform/CodePage.h"
#include "support/PercentDecode.h"

namespace tavrin {

namespace {

constexpr std::string_view Replacement = "\xEF\xBF\xBD";

bool IsSeparator(char C) { return C == '/' || C == '\\'; }

// Resolves "." and ".." and drops empty names; empty when ".." would climb
// above the root or nothing is left.
std::string Normalise(std::string_view Path) {
  std::vector<std::string_view> names;
  size_t start = 0;
  while (start <= Path.size()) {
    size_t end = start;
    while (end < Path.size() && !IsSeparator(Path[end])) ++end;
    const std::string_view name = Path.substr(start, end - start);
    if (name == "..") {
      if (names.empty()) return {};
      names.pop_back();
    } else if (!name.empty() && name != ".") {
      names.push_back(name);
    }
    start = end + 1;
  }
  std::string result;
  for (const auto name : names) {
    if (!result.empty()) result += '/';
    result += name;
  }
  return result;
}

bool Refused(std::string_view Path) {
  if (Path.find('\0') != std::string_view::npos) return true;
  // A colon is a drive or a stream name where backups are also served from.
  if (Path.find(':') != std::string_view::npos) return true;
  return Path.size() >= 2 && IsSeparator(Path[0]) && IsSeparator(Path[1]);  // UNC
}

}  // namespace

std::vector<std::string> RequestPathCandidates(std::string_view RawPath) {
  const std::string decoded = PercentDecode(RawPath, false);
  if (Refused(decoded)) return {};

  std::vector<std::string> texts;
  if (MakeValidUtf8(decoded) == decoded) texts.push_back(decoded);
  // Decoded only as a whole: a CP949 trail byte is never "/", "\" or ".", so
  // the names split the same in both readings.
  const std::string fromCp949 = Cp949ToUtf8(decoded);
  if (fromCp949 != decoded && fromCp949.find(Replacement) == std::string::npos) texts.push_back(fromCp949);

  std::vector<std::string> candidates;
  for (const auto& text : texts) {
    std::string name = Normalise(text);
    if (!name.empty()) candidates.push_back(std::move(name));
  }
  return candidates;
}

}  // namespace tavrin
