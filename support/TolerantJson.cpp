#include "support/TolerantJson.h"

#include <cstdint>

#include "support/AppendUtf8.h"

namespace tavrin {

namespace {

const TJsonValue NullValue{};

class Reader {
public:
  Reader(std::string_view Text, int MaxDepth) : text_(Text), maxDepth_(MaxDepth) {}

  bool Document(TJsonValue& Out) {
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    if (!Value(Out, 0)) return false;
    Blanks();
    return pos_ == text_.size();
  }

private:
  void Blanks() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r' || text_[pos_] == '\n'))
      ++pos_;
  }
  bool Take(char C) {
    Blanks();
    if (pos_ < text_.size() && text_[pos_] == C) {
      ++pos_;
      return true;
    }
    return false;
  }
  bool Word(std::string_view W) {
    if (text_.substr(pos_, W.size()) != W) return false;
    pos_ += W.size();
    return true;
  }

  bool Value(TJsonValue& Out, int Depth) {
    if (Depth > maxDepth_) return false;
    Blanks();
    if (pos_ >= text_.size()) return false;
    switch (text_[pos_]) {
      case '{': return Object(Out, Depth);
      case '[': return Array(Out, Depth);
      case '"':
        Out.Kind = TJsonValue::TKind::String;
        return String(Out.Text);
      case 't':
        Out.Kind = TJsonValue::TKind::Bool;
        Out.Bool = true;
        return Word("true");
      case 'f':
        Out.Kind = TJsonValue::TKind::Bool;
        return Word("false");
      case 'n': return Word("null");
      default: return Number(Out);
    }
  }

  bool Number(TJsonValue& Out) {
    const size_t start = pos_;
    if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
    const size_t digits = pos_;
    while (pos_ < text_.size() && ((text_[pos_] >= '0' && text_[pos_] <= '9') || text_[pos_] == '.' ||
                                   text_[pos_] == 'e' || text_[pos_] == 'E' || text_[pos_] == '+' ||
                                   (text_[pos_] == '-' && pos_ > digits)))
      ++pos_;
    if (pos_ == digits || text_[digits] < '0' || text_[digits] > '9') return false;
    Out.Kind = TJsonValue::TKind::Number;
    Out.Text.assign(text_.substr(start, pos_ - start));
    return true;
  }

  bool Hex4(uint32_t& Code) {
    if (pos_ + 4 > text_.size()) return false;
    Code = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[pos_++];
      Code <<= 4;
      if (c >= '0' && c <= '9') Code |= static_cast<uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') Code |= static_cast<uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') Code |= static_cast<uint32_t>(c - 'A' + 10);
      else return false;
    }
    return true;
  }

  bool String(std::string& Out) {
    ++pos_;  // the opening quote
    Out.clear();
    while (pos_ < text_.size()) {
      const size_t plain = text_.find_first_of("\"\\", pos_);
      if (plain == std::string_view::npos) return false;
      Out.append(text_, pos_, plain - pos_);
      pos_ = plain + 1;
      if (text_[plain] == '"') return true;
      if (pos_ >= text_.size()) return false;
      const char escaped = text_[pos_++];
      switch (escaped) {
        case 'b': Out += '\b'; break;
        case 'f': Out += '\f'; break;
        case 'n': Out += '\n'; break;
        case 'r': Out += '\r'; break;
        case 't': Out += '\t'; break;
        case 'u': {
          uint32_t code = 0;
          if (!Hex4(code)) return false;
          if (code >= 0xD800 && code <= 0xDBFF && text_.substr(pos_, 2) == "\\u") {
            const size_t back = pos_;
            pos_ += 2;
            uint32_t low = 0;
            if (Hex4(low) && low >= 0xDC00 && low <= 0xDFFF) {
              code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            } else {
              pos_ = back;
              code = 0xFFFD;
            }
          } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;  // half a pair stands for nothing
          }
          AppendUtf8(Out, code);
          break;
        }
        // Every other escaped character stands for itself: \" \\ \/ and the site's \'.
        default: Out += escaped; break;
      }
    }
    return false;
  }

  bool Array(TJsonValue& Out, int Depth) {
    ++pos_;
    Out.Kind = TJsonValue::TKind::Array;
    if (Take(']')) return true;
    for (;;) {
      Out.Items.emplace_back();
      if (!Value(Out.Items.back(), Depth + 1)) return false;
      if (Take(']')) return true;
      if (!Take(',')) return false;
    }
  }

  bool Object(TJsonValue& Out, int Depth) {
    ++pos_;
    Out.Kind = TJsonValue::TKind::Object;
    if (Take('}')) return true;
    for (;;) {
      Blanks();
      if (pos_ >= text_.size() || text_[pos_] != '"') return false;
      std::string name;
      if (!String(name)) return false;
      if (!Take(':')) return false;
      Out.Members.push_back(TJsonMember{std::move(name), TJsonValue{}});
      if (!Value(Out.Members.back().Value, Depth + 1)) return false;
      if (Take('}')) return true;
      if (!Take(',')) return false;
    }
  }

  std::string_view text_;
  size_t pos_ = 0;
  int maxDepth_;
};

}  // namespace

const TJsonValue& TJsonValue::operator[](std::string_view Name) const {
  for (const auto& [name, value] : Members)
    if (name == Name) return value;
  return NullValue;
}

bool TJsonValue::Has(std::string_view Name) const {
  for (const auto& member : Members)
    if (member.Name == Name) return true;
  return false;
}

std::string TJsonValue::AsText() const {
  switch (Kind) {
    case TKind::String:
    case TKind::Number: return Text;
    case TKind::Bool: return Bool ? "true" : "false";
    default: return {};
  }
}

bool TJsonValue::IsTrue() const {
  if (Kind == TKind::Bool) return Bool;
  return Kind == TKind::String && (Text == "true" || Text == "Y" || Text == "y");
}

std::optional<TJsonValue> ReadTolerantJson(std::string_view Text, int MaxDepth) {
  TJsonValue value;
  Reader reader(Text, MaxDepth);
  if (!reader.Document(value)) return std::nullopt;
  return value;
}

}  // namespace tavrin
