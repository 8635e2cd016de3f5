// A JSON reader for answers that are nearly JSON: it also takes escapes JSON
// does not know (a site writes \' for '), which a strict parser refuses.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

struct TJsonMember;

struct TJsonValue {
  enum class TKind { Null, Bool, Number, String, Array, Object };

  TKind Kind = TKind::Null;
  bool Bool = false;
  std::string Text;  // a string's UTF-8 text, or a number as written
  std::vector<TJsonValue> Items;
  // Not a pair: a pair of an incomplete type cannot be a member here for every library.
  std::vector<TJsonMember> Members;  // in written order

  // The first member of that name; a null value when there is none (or this is no object).
  const TJsonValue& operator[](std::string_view Name) const;
  bool Has(std::string_view Name) const;
  bool IsNull() const { return Kind == TKind::Null; }
  // A string or number as text, true/false as "true"/"false", empty otherwise.
  std::string AsText() const;
  // True for true, and for the texts "true", "Y" and "y".
  bool IsTrue() const;
};

struct TJsonMember {
  std::string Name;
  TJsonValue Value;
};

// Nothing when the text is not one value (after blanks), or nests deeper than MaxDepth.
std::optional<TJsonValue> ReadTolerantJson(std::string_view Text, int MaxDepth = 256);

}  // namespace tavrin
