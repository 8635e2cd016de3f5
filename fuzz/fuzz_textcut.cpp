// Cutting and block rewriting on any text and marks.
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/FuzzCheck.h"
#include "fuzz/SlowRewrite.h"
#include "support/AsciiText.h"
#include "support/TextCut.h"

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  FuzzedDataProvider input(Data, Size);
  const std::string start = input.ConsumeRandomLengthString(12);
  const std::string end = input.ConsumeRandomLengthString(12);
  const std::string replacement = input.ConsumeRandomLengthString(12);
  // Drawn last because it takes every byte left; the marks before it may be empty.
  const std::string text = input.ConsumeRemainingBytesAsString();
  const std::string lower = LowerAscii(text);

  const std::string between = GetBetween(text, start, end);
  FUZZ_CHECK(GetSection(text, start, end) == between);
  if (!between.empty()) {
    // The piece sits right after the first start mark and before an end mark.
    const size_t at = text.find(start);
    // With marks "[" and "]" and text "a[bc]", at is 1, so the piece starts at 2 and the end mark
    // at 4.
    FUZZ_CHECK(text.compare(at + start.size(), between.size(), between) == 0);
    FUZZ_CHECK(text.compare(at + start.size() + between.size(), end.size(), end) == 0);
  }
  const std::string noCase = GetBetweenNoCase(text, start, end);
  // The marks stay as drawn: a capital in one matches nothing in lower, and the no-case cut must
  // agree.
  FUZZ_CHECK(LowerAscii(noCase) == GetBetween(lower, start, end));
  FUZZ_CHECK(noCase.size() <= text.size());

  std::string removed = text;
  RemoveBlocks(removed, start, end);
  FUZZ_CHECK(removed.size() <= text.size());
  // Holds for marks formed by a removal too: cutting "abc" from "aabcb" joins a new "ab".
  if (!start.empty()) FUZZ_CHECK(LowerAscii(removed).find(start) == std::string::npos);
  if (lower.find(start) == std::string::npos || start.empty()) FUZZ_CHECK(removed == text);

  std::string replaced = text;
  ReplaceBlocks(replaced, start, end, replacement);
  // No size or leftover check here, since the replacement may be longer or hold the start mark
  // itself.
  if (lower.find(start) == std::string::npos || start.empty()) FUZZ_CHECK(replaced == text);

  // Longer texts skip the comparison with the reference versions, which bounds the work per input.
  if (text.size() <= 2048) {
    std::string plain = text;
    slow::RemoveBlocks(plain, start, end);
    FUZZ_CHECK(plain == removed);
    plain = text;
    slow::ReplaceBlocks(plain, start, end, replacement);
    FUZZ_CHECK(plain == replaced);
  }
  return 0;
}
