// A push parser for XML: the bytes go in piece by piece, the elements and
// their text come out through callbacks as they are read. Memory holds what
// one piece needs, not the document. The parsing library stays behind it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tavrin {

// The attributes of one start tag, valid during its StartElement call only.
class TXmlAttributes {
public:
  // Pairs is the parser's list: name, value, name, value, ..., then a null.
  explicit TXmlAttributes(const char* const* Pairs) : pairs_(Pairs) {}
  // The value of the attribute Name; none when the tag has no such attribute.
  std::optional<std::string_view> Find(std::string_view Name) const;

private:
  const char* const* pairs_;
};

// What the reader reports; an unset callback is not asked for.
struct TXmlCallbacks {
  std::function<void(std::string_view Name, const TXmlAttributes& Attributes)> StartElement;
  std::function<void(std::string_view Name)> EndElement;
  // An element's text may come in several calls.
  std::function<void(std::string_view Text)> Text;
  // The XML declaration's encoding, none when it names none.
  std::function<void(std::optional<std::string_view> Encoding)> Declaration;
  // A DOCTYPE declaration begins.
  std::function<void()> Doctype;
  // A comment's text, between "<!--" and "-->".
  std::function<void(std::string_view Text)> Comment = {};
};

// Where the document stopped being XML.
struct TXmlError {
  int64_t Line = 0;    // 1-based
  int64_t Column = 0;  // 1-based, in bytes
  std::string Text;    // the parser's own words, in English
  // The error is one an end that comes too soon gives: an unclosed tag,
  // character or CDATA section, or no element at all.
  bool EndsEarly = false;
};

class TXmlReader {
public:
  // The document is read as UTF-8 unless its declaration says otherwise.
  // Throws std::bad_alloc when the parser cannot be made.
  explicit TXmlReader(TXmlCallbacks Callbacks);
  ~TXmlReader();
  TXmlReader(const TXmlReader&) = delete;
  TXmlReader& operator=(const TXmlReader&) = delete;

  // Reads the next piece of the document, Last for its final one; the
  // callbacks are called before it returns. False once the document is no
  // XML: Error() says where and why, and no later piece is read.
  bool Parse(std::string_view Bytes, bool Last);
  TXmlError Error() const;

private:
  struct TParser;
  TXmlCallbacks callbacks_;
  std::unique_ptr<TParser> parser_;
};

}  // namespace tavrin
