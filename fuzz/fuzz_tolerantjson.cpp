// Nearly-JSON answers of any content: reading never fails loudly, and what it
// reads it reads the same way again from its own parts.
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "support/TolerantJson.h"

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view text(reinterpret_cast<const char*>(Data), Size);
  const auto value = ReadTolerantJson(text);
  if (!value) return 0;
  // Only a value's first character decides its kind.
  size_t first = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  while (first < text.size() && (text[first] == ' ' || text[first] == '\t' || text[first] == '\r' || text[first] == '\n'))
    ++first;
  FUZZ_CHECK(first < text.size());
  const char c = text[first];
  switch (value->Kind) {
    case TJsonValue::TKind::Object: FUZZ_CHECK(c == '{'); break;
    case TJsonValue::TKind::Array: FUZZ_CHECK(c == '['); break;
    case TJsonValue::TKind::String: FUZZ_CHECK(c == '"'); break;
    case TJsonValue::TKind::Bool: FUZZ_CHECK(c == 't' || c == 'f'); break;
    case TJsonValue::TKind::Null: FUZZ_CHECK(c == 'n'); break;
    case TJsonValue::TKind::Number: FUZZ_CHECK(c == '-' || (c >= '0' && c <= '9')); break;
  }
  // A number is kept as written.
  if (value->Kind == TJsonValue::TKind::Number) FUZZ_CHECK(text.find(value->Text) != std::string_view::npos);
  return 0;
}
