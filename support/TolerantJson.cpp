/*
 * Parses nearly-JSON text in one recursive pass into a flat node table and a text buffer, then
 * serves lookups from that table. ReadTolerantJson reserves the tape and runs the reader, which
 * appends a container's node first, then its contents, and patches the container's end and count
 * through Close. Lookups and iterators hold only node indexes and use After to step over a whole
 * subtree. A failed read may leave unclosed nodes behind, so its tape is dropped and no handle to
 * it is given out.
 */
#include "support/TolerantJson.h"

#include <utility>
#include <vector>

#include "support/AppendUtf8.h"

namespace tavrin {

namespace {

using TKind = TJsonValue::TKind;

// A node's kind sits in the top three bits of its second word, under them a
// string's length, a container's count or a truth value.
constexpr uint32_t KindShift = 29;
// With 29 bits the largest field is 536870911; a longer length or count would spill into the kind
// bits.
constexpr uint32_t FieldMask = (uint32_t{1} << KindShift) - 1;
constexpr size_t MaxTextBytes = FieldMask;

}  // namespace

// Every value of a text in written order, a container before what it holds,
// an object's members as name and value one after the other. Eight bytes a
// node: a string's or number's text offset, or a container's end (the node
// after its last one); and the kind with its field.
class TJsonTape {
public:
  struct TNode {
    uint32_t First = 0;
    uint32_t Second = 0;
  };

  std::vector<TNode> Nodes;
  std::string Text;  // the strings and numbers, each one run

  TKind Kind(uint32_t Node) const { return static_cast<TKind>(Nodes[Node].Second >> KindShift); }
  uint32_t Field(uint32_t Node) const { return Nodes[Node].Second & FieldMask; }
  bool IsContainer(uint32_t Node) const { return Kind(Node) == TKind::Array || Kind(Node) == TKind::Object; }
  // The node after this one and all it holds.
  uint32_t After(uint32_t Node) const { return IsContainer(Node) ? Nodes[Node].First : Node + 1; }
  // Only for strings and numbers: in a container First is a node index, not a text offset.
  std::string_view TextOf(uint32_t Node) const {
    return std::string_view(Text).substr(Nodes[Node].First, Field(Node));
  }

  // Field must fit in FieldMask, since it is not masked here. The result is an index, which stays
  // valid when the vector grows.
  uint32_t Add(TKind Kind, uint32_t First, uint32_t Field) {
    Nodes.push_back(TNode{First, (static_cast<uint32_t>(Kind) << KindShift) | Field});
    return static_cast<uint32_t>(Nodes.size() - 1);
  }
  // Call this right after the last contained node was added, because the table's size then is the
  // container's end. For [1,2] at node 0 the elements are nodes 1 and 2, so First becomes 3 and
  // the count 2.
  void Close(uint32_t Container, uint32_t Count) {
    Nodes[Container].First = static_cast<uint32_t>(Nodes.size());
    Nodes[Container].Second = (Nodes[Container].Second & ~FieldMask) | Count;
  }
};

namespace {

class Reader {
public:
  Reader(std::string_view Text, int MaxDepth, TJsonTape& Tape) : text_(Text), maxDepth_(MaxDepth), tape_(Tape) {}

  // Skips a UTF-8 byte order mark, reads one value and accepts only blanks after it.
  bool Document() {
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    if (!Value(0)) return false;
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
  // Checks the prefix only. In "truex" the word is taken, and the x then fails the caller's test
  // for a comma, a closing bracket or the end.
  bool Word(std::string_view W) {
    if (text_.substr(pos_, W.size()) != W) return false;
    pos_ += W.size();
    return true;
  }

  bool Value(int Depth) {
    // The outermost value has depth 0 and scalars count too: with a limit of 0, [] is read but [1]
    // is refused. This also bounds the recursion.
    if (Depth > maxDepth_) return false;
    Blanks();
    if (pos_ >= text_.size()) return false;
    switch (text_[pos_]) {
      case '{': return Object(Depth);
      case '[': return Array(Depth);
      case '"': return String();
      // The node goes in before the word is checked; a mismatch fails the whole read, so it is
      // never seen.
      case 't': tape_.Add(TKind::Bool, 0, 1); return Word("true");
      case 'f': tape_.Add(TKind::Bool, 0, 0); return Word("false");
      case 'n': tape_.Add(TKind::Null, 0, 0); return Word("null");
      default: return Number();
    }
  }

  bool Number() {
    const size_t start = pos_;
    if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
    const size_t digits = pos_;
    // A loose scan: 1.2.3 passes and is kept as written, while a lone minus, --1 and .5 fail the
    // digit test below.
    while (pos_ < text_.size() && ((text_[pos_] >= '0' && text_[pos_] <= '9') || text_[pos_] == '.' ||
                                   text_[pos_] == 'e' || text_[pos_] == 'E' || text_[pos_] == '+' ||
                                   (text_[pos_] == '-' && pos_ > digits)))
      ++pos_;
    if (pos_ == digits || text_[digits] < '0' || text_[digits] > '9') return false;
    const size_t offset = tape_.Text.size();
    tape_.Text.append(text_.substr(start, pos_ - start));
    tape_.Add(TKind::Number, static_cast<uint32_t>(offset), static_cast<uint32_t>(pos_ - start));
    return true;
  }

  // Moves pos_ even when it fails, so a caller that wants to go on must restore it.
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

  // Decodes into the text buffer; never longer than as written, so the
  // buffer reserved for the whole text is never outgrown.
  bool String() {
    ++pos_;  // the opening quote
    std::string& out = tape_.Text;
    const size_t offset = out.size();
    while (pos_ < text_.size()) {
      // Copies everything up to the next quote or backslash in one piece; raw line breaks and
      // control characters inside a string are accepted.
      const size_t plain = text_.find_first_of("\"\\", pos_);
      if (plain == std::string_view::npos) return false;
      out.append(text_, pos_, plain - pos_);
      pos_ = plain + 1;
      if (text_[plain] == '"') {
        tape_.Add(TKind::String, static_cast<uint32_t>(offset), static_cast<uint32_t>(out.size() - offset));
        return true;
      }
      if (pos_ >= text_.size()) return false;
      const char escaped = text_[pos_++];
      switch (escaped) {
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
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
          AppendUtf8(out, code);
          break;
        }
        // Every other escaped character stands for itself: \" \\ \/ and the site's \'.
        default: out += escaped; break;
      }
    }
    return false;
  }

  bool Array(int Depth) {
    ++pos_;
    const uint32_t array = tape_.Add(TKind::Array, 0, 0);
    uint32_t count = 0;
    if (!Take(']')) {
      for (;;) {
        // After a comma a value must follow, so [1,] fails here.
        if (!Value(Depth + 1)) return false;
        ++count;
        if (Take(']')) break;
        if (!Take(',')) return false;
      }
    }
    tape_.Close(array, count);
    return true;
  }

  bool Object(int Depth) {
    ++pos_;
    const uint32_t object = tape_.Add(TKind::Object, 0, 0);
    uint32_t count = 0;
    if (!Take('}')) {
      for (;;) {
        Blanks();
        if (pos_ >= text_.size() || text_[pos_] != '"') return false;
        // A name is always exactly one node, so its value sits at the name's index plus one; the
        // member lookups depend on this.
        if (!String()) return false;
        if (!Take(':')) return false;
        if (!Value(Depth + 1)) return false;
        // Counts members, not nodes, and keeps duplicate names as separate members.
        ++count;
        if (Take('}')) break;
        if (!Take(',')) return false;
      }
    }
    tape_.Close(object, count);
    return true;
  }

  std::string_view text_;
  size_t pos_ = 0;
  int maxDepth_;
  TJsonTape& tape_;
};

}  // namespace

// The iterator points at its TJsonItems, which must outlive it; the value returned shares the tape
// and may live longer.
TJsonValue TJsonItems::TIterator::operator*() const { return TJsonValue(items_->tape_, index_); }

// In [[1,2],3] the first element is node 1 and the next is node 4, as After skips the inner
// elements.
TJsonItems::TIterator& TJsonItems::TIterator::operator++() {
  index_ = items_->tape_->After(index_);
  return *this;
}

TJsonValue TJsonItems::operator[](size_t Index) const {
  // Also covers a default-made list, whose count is 0 and which has no tape to walk.
  if (Index >= count_) return {};
  uint32_t node = first_;
  for (size_t i = 0; i < Index; ++i) node = tape_->After(node);
  return TJsonValue(tape_, node);
}

TJsonValue::TJsonValue(std::shared_ptr<const TJsonTape> Tape, uint32_t Node) : node_(Node) {
  Kind = Tape->Kind(Node);
  if (Kind == TKind::Array) {
    Items.first_ = Node + 1;
    Items.end_ = Tape->After(Node);
    Items.count_ = Tape->Field(Node);
  }
  // The tape is kept for every kind, since text, truth and member lookups reach it through Items.
  // It is moved last because the lines above still read it.
  Items.tape_ = std::move(Tape);
}

TJsonValue TJsonValue::operator[](std::string_view Name) const {
  if (Kind != TKind::Object) return {};
  const TJsonTape& tape = *Items.tape_;
  const uint32_t end = tape.After(node_);
  // Steps from name to name. In {"a":[1,2],"b":3} the name a is node 1 and its array node 2, whose
  // end, 5, is the name b.
  for (uint32_t name = node_ + 1; name < end; name = tape.After(name + 1))
    if (tape.TextOf(name) == Name) return TJsonValue(Items.tape_, name + 1);
  return {};
}

// Tells a member holding null from a missing one, which operator[] answers alike.
bool TJsonValue::Has(std::string_view Name) const {
  if (Kind != TKind::Object) return false;
  const TJsonTape& tape = *Items.tape_;
  const uint32_t end = tape.After(node_);
  for (uint32_t name = node_ + 1; name < end; name = tape.After(name + 1))
    if (tape.TextOf(name) == Name) return true;
  return false;
}

std::string_view TJsonValue::TextView() const {
  return Kind == TKind::String || Kind == TKind::Number ? Items.tape_->TextOf(node_) : std::string_view();
}

std::string TJsonValue::AsText() const {
  if (Kind == TKind::Bool) return Items.tape_->Field(node_) != 0 ? "true" : "false";
  return std::string(TextView());
}

// The number 1 and the text "TRUE" are both false here.
bool TJsonValue::IsTrue() const {
  if (Kind == TKind::Bool) return Items.tape_->Field(node_) != 0;
  const std::string_view text = Kind == TKind::String ? TextView() : std::string_view();
  return text == "true" || text == "Y" || text == "y";
}

std::optional<TJsonValue> ReadTolerantJson(std::string_view Text, int MaxDepth) {
  // Checked before anything is stored, so that offsets fit 32 bits and lengths 29.
  if (Text.size() > MaxTextBytes) return std::nullopt;
  auto tape = std::make_shared<TJsonTape>();
  // Every value takes at least two bytes of the text but the last, and its
  // strings and numbers never more than the text: neither table grows while read.
  tape->Nodes.reserve(Text.size() / 2 + 1);
  tape->Text.reserve(Text.size());
  Reader reader(Text, MaxDepth, *tape);
  if (!reader.Document()) return std::nullopt;
  // From here on the tape is shared as const. It holds its own copy of strings and numbers, so the
  // caller's text need not outlive the result.
  return TJsonValue(std::move(tape), 0);
}

}  // namespace tavrin
