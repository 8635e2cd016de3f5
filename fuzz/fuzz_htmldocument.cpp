// The HTML reader on any page, repeated up to 64 times (the first byte says how
// often) so that short inputs reach the sizes where a parse's work explodes:
// a page that is not refused holds no more nodes than its bound allows, and a
// refused one is an empty page.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "platform/HtmlDocument.h"

using namespace tavrin;

namespace {

size_t CountNodes(const THtmlNode& Root) {
  size_t count = 0;
  std::vector<THtmlNode> stack{Root};
  while (!stack.empty()) {
    const THtmlNode node = stack.back();
    stack.pop_back();
    ++count;
    for (size_t i = 0; i < node.ChildCount(); ++i) stack.push_back(node.Child(i));
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size == 0) return 0;
  const size_t times = Data[0] % 64 + 1;
  const std::string_view piece(reinterpret_cast<const char*>(Data + 1), Size - 1);
  std::string page;
  page.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) page += piece;

  const THtmlDocument document(page);
  FUZZ_CHECK(document.Root());
  if (document.Refused()) {
    FUZZ_CHECK(document.Root().AllText().empty());
    return 0;
  }
  const auto tags = static_cast<size_t>(std::count(page.begin(), page.end(), '<'));
  FUZZ_CHECK(CountNodes(document.Root()) <= THtmlDocument::NodesPerTag * (tags + 1) + THtmlDocument::BaseNodes);
  return 0;
}
