// The URL of any tag text.
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "support/AsciiText.h"
#include "support/PostHtml.h"

using namespace tavrin;

namespace {

bool Holds(std::string_view Text, const std::string& Part) { return Text.find(Part) != std::string_view::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view tag(reinterpret_cast<const char*>(Data), Size);
  const std::string src = GetImgSrc(tag);
  const std::string lower = LowerAscii(tag);
  FUZZ_CHECK(src.size() <= tag.size());
  if (!Holds(lower, "src=")) FUZZ_CHECK(src.empty());
  if (src.empty() || Holds(lower, "&amp;")) return 0;
  // Undecoded, the value stands in the tag in one of the four forms it is cut from.
  FUZZ_CHECK(Holds(tag, src));
  const std::string value = LowerAscii(src);
  FUZZ_CHECK(Holds(lower, "src=\"" + value + "\"") || Holds(lower, "src='" + value + "'") ||
             Holds(lower, "src=" + value + " ") || Holds(lower, "src=" + value + ">"));
  return 0;
}
