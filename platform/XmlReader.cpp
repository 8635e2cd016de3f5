/*
 * Wraps an expat parser: the constructor registers a small function for each callback that is set,
 * and during Parse expat calls it with the address of callbacks_. Names, text and attribute values
 * are passed on as views into expat's memory, so a callback must copy what it wants to keep. After
 * Parse has returned false, Error reads the place and the error code from the same parser.
 */
#include "platform/XmlReader.h"

#include <expat.h>

#include <limits>
#include <new>

namespace tavrin {

namespace {

TXmlCallbacks& CallbacksOf(void* Data) { return *static_cast<TXmlCallbacks*>(Data); }

}  // namespace

std::optional<std::string_view> TXmlAttributes::Find(std::string_view Name) const {
  for (const char* const* pair = pairs_; *pair != nullptr; pair += 2)
    if (Name == *pair) return std::string_view(pair[1]);
  return std::nullopt;
}

struct TXmlReader::TParser {
  struct TFree {
    void operator()(XML_ParserStruct* Parser) const { XML_ParserFree(Parser); }
  };
  std::unique_ptr<XML_ParserStruct, TFree> Parser;
};

TXmlReader::TXmlReader(TXmlCallbacks Callbacks)
    : callbacks_(std::move(Callbacks)), parser_(std::make_unique<TParser>()) {
  parser_->Parser.reset(XML_ParserCreate("UTF-8"));
  XML_Parser parser = parser_->Parser.get();
  if (parser == nullptr) throw std::bad_alloc();
  // The callbacks live in this object, which the parser never outlives.
  XML_SetUserData(parser, &callbacks_);
  // The unary plus turns each lambda into a function pointer, so that it and nullptr have a common
  // type in the conditional.
  XML_SetElementHandler(
      parser,
      callbacks_.StartElement ? +[](void* Data, const XML_Char* Name, const XML_Char** Attributes) {
        CallbacksOf(Data).StartElement(Name, TXmlAttributes(Attributes));
      } : nullptr,
      callbacks_.EndElement ? +[](void* Data, const XML_Char* Name) { CallbacksOf(Data).EndElement(Name); } : nullptr);
  if (callbacks_.Text)
    XML_SetCharacterDataHandler(parser, [](void* Data, const XML_Char* Text, int Length) {
      CallbacksOf(Data).Text(std::string_view(Text, static_cast<size_t>(Length)));
    });
  if (callbacks_.Declaration)
    XML_SetXmlDeclHandler(parser, [](void* Data, const XML_Char*, const XML_Char* Encoding, int) {
      CallbacksOf(Data).Declaration(Encoding == nullptr ? std::nullopt : std::optional<std::string_view>(Encoding));
    });
  if (callbacks_.Comment)
    XML_SetCommentHandler(parser, [](void* Data, const XML_Char* Text) { CallbacksOf(Data).Comment(Text); });
  if (callbacks_.Doctype)
    XML_SetStartDoctypeDeclHandler(parser, [](void* Data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
      CallbacksOf(Data).Doctype();
    });
}

TXmlReader::~TXmlReader() = default;

bool TXmlReader::Parse(std::string_view Bytes, bool Last) {
  XML_Parser parser = parser_->Parser.get();
  // The parser takes an int length: a larger piece goes in parts.
  constexpr size_t most = std::numeric_limits<int>::max() / 2;
  while (Bytes.size() > most) {
    if (XML_Parse(parser, Bytes.data(), static_cast<int>(most), 0) == XML_STATUS_ERROR) return false;
    Bytes.remove_prefix(most);
  }
  // Only this remainder carries Last. It may be empty: a final piece of 0 bytes still makes expat
  // check that the document is complete.
  return XML_Parse(parser, Bytes.data(), static_cast<int>(Bytes.size()), Last ? 1 : 0) != XML_STATUS_ERROR;
}

// Meant for after a failed Parse, when expat has an error code with a text.
TXmlError TXmlReader::Error() const {
  XML_Parser parser = parser_->Parser.get();
  const XML_Error code = XML_GetErrorCode(parser);
  TXmlError error;
  error.Line = static_cast<int64_t>(XML_GetCurrentLineNumber(parser));
  // expat counts lines from 1 but columns from 0.
  error.Column = static_cast<int64_t>(XML_GetCurrentColumnNumber(parser)) + 1;
  error.Text = XML_ErrorString(code);
  // expat also reports "no elements" for an element left open at the end, as in "<a>".
  error.EndsEarly = code == XML_ERROR_NO_ELEMENTS || code == XML_ERROR_UNCLOSED_TOKEN ||
                    code == XML_ERROR_PARTIAL_CHAR || code == XML_ERROR_UNCLOSED_CDATA_SECTION;
  return error;
}

}  // namespace tavrin
