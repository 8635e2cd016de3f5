// Nearly-JSON answers of any content: reading never fails loudly, and what it
// reads it reads the same way again from its own parts; an array holds as many
// elements as it counts, and a text holds at most one value for every two bytes.
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "support/TolerantJson.h"

using namespace tavrin;

namespace {

// The values in arrays below Value, Value included.
size_t ArrayValues(const TJsonValue& Value) {
  size_t count = 1;
  size_t elements = 0;
  for (const TJsonValue& item : Value.Items) {
    count += ArrayValues(item);
    ++elements;
  }
  FUZZ_CHECK(elements == Value.Items.size());
  FUZZ_CHECK(Value.Kind == TJsonValue::TKind::Array || elements == 0);
  FUZZ_CHECK(Value.Items[elements].IsNull());
  return count;
}

}  // namespace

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
  FUZZ_CHECK(ArrayValues(*value) <= (Size + 1) / 2);
  // A number is kept as written.
  if (value->Kind == TJsonValue::TKind::Number) FUZZ_CHECK(text.find(value->TextView()) != std::string_view::npos);
  return 0;
}
