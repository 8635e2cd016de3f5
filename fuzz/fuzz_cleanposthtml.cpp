// Post clean-up on any body: what it disarms must be gone afterwards.
#include <algorithm>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "support/AsciiText.h"
#include "support/PostHtml.h"

using namespace tavrin;

namespace {

bool Holds(std::string_view Text, std::string_view Part) { return Text.find(Part) != std::string_view::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view body(reinterpret_cast<const char*>(Data), Size);
  const std::string clean = CleanPostHtml(body);
  const std::string lower = LowerAscii(clean);

  // Each CR LF is removed once, so one stays only where two were nested ("\r\r\n\n",
  // perhaps with "</p>" between), and later steps never join a CR and an LF.
  if (std::count(body.begin(), body.end(), '\r') < 2) FUZZ_CHECK(!Holds(clean, "\r\n"));
  for (const std::string_view handler : {"onclick=", "onmouseover=", "onmouseout=", "onerror=", "onload="})
    FUZZ_CHECK(!Holds(lower, handler));
  // Every unquoted javascript: link has lost its href attribute name.
  constexpr std::string_view unquoted = "href=javascript:";
  for (size_t at = lower.find(unquoted); at != std::string::npos; at = lower.find(unquoted, at + 1))
    FUZZ_CHECK(at > 0 && lower[at - 1] == 'x');
  // Without anything to disarm or join, the body stays as it was.
  const std::string lowerBody = LowerAscii(body);
  bool untouched = true;
  for (const std::string_view mark : {"<p", "</p>", "\r\n", "on", "javascript:"})
    untouched = untouched && !Holds(lowerBody, mark);
  if (untouched) FUZZ_CHECK(clean == body);
  return 0;
}
