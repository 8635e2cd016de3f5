// The wildcard matcher on any pattern and text.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "support/AsciiText.h"
#include "support/WildcardMatch.h"

using namespace tavrin;

namespace {

std::string SwapCase(std::string Text) {
  for (auto& c : Text)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return Text;
}

bool IsLiteral(const std::string& Pattern) { return Pattern.find_first_of("*?[") == std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  FuzzedDataProvider input(Data, Size);
  const std::string pattern = input.ConsumeRandomLengthString(16);
  const std::string text = input.ConsumeRandomLengthString(32);
  // Each star may retry the rest at every later position; masks in use hold one or two.
  if (std::count(pattern.begin(), pattern.end(), '*') > 3) return 0;

  const int code = MatchPattern(pattern, text);
  FUZZ_CHECK(code >= MatchOk && code <= MatchBadPattern);
  FUZZ_CHECK(IsMatch(pattern, text) == (code == MatchOk));
  FUZZ_CHECK(MatchPattern(SwapCase(pattern), SwapCase(text)) == code);
  if (!pattern.empty() && pattern[0] == '*' && !text.empty()) {
    // Given lower-case text, as MatchPattern passes it on, the star's code is the match's.
    const int after = MatchAfterStar(LowerAscii(pattern), LowerAscii(text));
    FUZZ_CHECK(after >= MatchNoCandidate && after <= MatchBadPattern);
    if (after != MatchNoCandidate) FUZZ_CHECK(after == code);
  }
  if (IsLiteral(pattern)) {
    const std::string p = LowerAscii(pattern), t = LowerAscii(text);
    FUZZ_CHECK((code == MatchOk) == (p == t));
    FUZZ_CHECK(IsMatch("*" + pattern, text) == (t.size() >= p.size() && t.ends_with(p)));
    FUZZ_CHECK(IsMatch(pattern + "*", text) == t.starts_with(p));
  }
  FUZZ_CHECK(IsMatch("*", text));
  FUZZ_CHECK(IsMatch(std::string(text.size(), '?'), text));
  return 0;
}
