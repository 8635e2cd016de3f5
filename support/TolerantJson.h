// A JSON reader for answers that are nearly JSON: it also takes escapes JSON
// does not know (a site writes \' for '), which a strict parser refuses.
//
// A read value is compact: every value of the text is one small node in one
// table, every string or number one run in one text buffer, so reading costs
// a few bytes per byte of the text whatever it holds. A TJsonValue is a handle
// into that table; handles share it, so any of them may outlive the others.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tavrin {

class TJsonTape;  // the table of one read text
class TJsonValue;

// An array's elements. They are found by walking from the first: iterate them
// rather than index them in a loop.
class TJsonItems {
public:
  class TIterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = TJsonValue;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = TJsonValue;

    TIterator() = default;
    TJsonValue operator*() const;
    TIterator& operator++();
    TIterator operator++(int) {
      TIterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const TIterator& Other) const { return index_ == Other.index_; }

  private:
    friend class TJsonItems;
    TIterator(const TJsonItems* Items, uint32_t Index) : items_(Items), index_(Index) {}
    const TJsonItems* items_ = nullptr;
    uint32_t index_ = 0;
  };

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  TIterator begin() const { return TIterator(this, count_ > 0 ? first_ : end_); }
  TIterator end() const { return TIterator(this, end_); }
  // A null value past the last element.
  TJsonValue operator[](size_t Index) const;

private:
  friend class TJsonValue;
  std::shared_ptr<const TJsonTape> tape_;
  uint32_t first_ = 0;  // the first element's node
  uint32_t end_ = 0;    // the node after the last element's
  uint32_t count_ = 0;
};

class TJsonValue {
public:
  enum class TKind : uint8_t { Null, Bool, Number, String, Array, Object };

  TJsonValue() = default;  // a null value

  TKind Kind = TKind::Null;
  TJsonItems Items;  // an array's elements; empty for every other kind

  // The first member of that name; a null value when there is none (or this is no object).
  TJsonValue operator[](std::string_view Name) const;
  bool Has(std::string_view Name) const;
  bool IsNull() const { return Kind == TKind::Null; }
  // A string or number as text, true/false as "true"/"false", empty otherwise.
  std::string AsText() const;
  // A string's or number's text as AsText gives it, without a copy; valid
  // while any handle of this text lives. Empty for the other kinds.
  std::string_view TextView() const;
  // True for true, and for the texts "true", "Y" and "y".
  bool IsTrue() const;

private:
  friend class TJsonItems;
  friend std::optional<TJsonValue> ReadTolerantJson(std::string_view, int);
  TJsonValue(std::shared_ptr<const TJsonTape> Tape, uint32_t Node);
  uint32_t node_ = 0;
};

// Nothing when the text is not one value (after blanks), nests deeper than
// MaxDepth, or is longer than 512 MB.
std::optional<TJsonValue> ReadTolerantJson(std::string_view Text, int MaxDepth = 256);

}  // namespace tavrin
