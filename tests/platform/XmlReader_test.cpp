// The XML reader: what a document holds comes out in order whatever pieces it
// is fed in, and a document that is no XML says where and whether it only
// ended too soon.
#include "platform/XmlReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrin {
namespace {

// Every callback as one line, text pieces joined.
std::vector<std::string> Events(std::string_view Document, size_t Piece, bool& Ok) {
  std::vector<std::string> events;
  const auto text = [&events](std::string_view Text) {
    // A parser may hand over one run of text in several calls. They extend the same entry until
    // another event comes between, so the result does not depend on the piece size.
    if (events.empty() || !events.back().starts_with("text "))
      events.push_back("text ");
    events.back() += Text;
  };
  TXmlReader reader({.StartElement =
                         [&events](std::string_view Name, const TXmlAttributes& Attributes) {
                           // An empty id and a missing one stay distinct: id="" adds " id=", no id
                           // adds nothing.
                           const auto id = Attributes.Find("id");
                           events.push_back("start " + std::string(Name) + (id ? " id=" + std::string(*id) : ""));
                         },
                     .EndElement = [&events](std::string_view Name) { events.push_back("end " + std::string(Name)); },
                     .Text = text,
                     .Declaration =
                         [&events](std::optional<std::string_view> Encoding) {
                           events.push_back("declaration " + std::string(Encoding.value_or("(none)")));
                         },
                     .Doctype = [&events] { events.emplace_back("doctype"); }});
  Ok = true;
  // Stops at the first piece refused. An empty Document never reaches the reader and leaves Ok
  // true.
  for (size_t at = 0; Ok && at < Document.size(); at += Piece) {
    const std::string_view part = Document.substr(at, Piece);
    // The second argument marks the last piece: with 10 bytes in pieces of 7, the piece at 0 gives
    // 7 >= 10, false, and the one at 7 gives 14 >= 10, true.
    Ok = reader.Parse(part, at + Piece >= Document.size());
  }
  return events;
}

TEST(XmlReader, ReportsElementsAttributesTextAndDeclarationsInOrderWhateverThePieces) {
  const std::string document =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><!DOCTYPE a><a id=\"1\">x&amp;<b id=\"\"/>"
      "<![CDATA[<c>]]>\xED\x95\x9C</a>";
  const std::vector<std::string> expected = {
      "declaration utf-8", "doctype", "start a id=1", "text x&", "start b id=", "end b", "text <c>\xED\x95\x9C",
      "end a"};
  // Pieces of one byte cut through tags, the &amp; reference and the three-byte Korean character.
  for (const size_t piece : {document.size(), size_t{7}, size_t{1}}) {
    bool ok = false;
    EXPECT_EQ(Events(document, piece, ok), expected) << piece;
    EXPECT_TRUE(ok) << piece;
  }
}

TEST(XmlReader, DeclarationWithoutEncodingAndAttributesNotGiven) {
  bool ok = false;
  const auto events = Events("<?xml version=\"1.0\"?><a other=\"2\"/>", 100, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(events, (std::vector<std::string>{"declaration (none)", "start a", "end a"}));
}

TEST(XmlReader, AnErrorSaysWhereAndWhetherTheDocumentOnlyEndedTooSoon) {
  struct Case {
    std::string_view Document;
    int64_t Line, Column;
    bool EndsEarly;
  };
  // Lines and columns count from 1. In the first case the column is that of the c in the wrong end
  // tag, which no further input could mend. Where text or CDATA is left open it is one past the
  // last character: "<a><![CDATA[open" has 16, so 17. A character cut short is reported where it
  // begins, at column 4.
  const Case cases[] = {
      {"<a>\n  <b></c></a>", 2, 8, false},
      {"<a>\n<b>text", 2, 8, true},
      {"<a><![CDATA[open", 1, 17, true},
      {"", 1, 1, true},
      {"<a>\xED\x95", 1, 4, true},
  };
  for (const auto& c : cases) {
    TXmlReader reader({});
    EXPECT_FALSE(reader.Parse(c.Document, true)) << c.Document;
    const TXmlError error = reader.Error();
    EXPECT_EQ(error.Line, c.Line) << c.Document;
    EXPECT_EQ(error.Column, c.Column) << c.Document;
    EXPECT_EQ(error.EndsEarly, c.EndsEarly) << c.Document;
    EXPECT_FALSE(error.Text.empty()) << c.Document;
  }
}

TEST(XmlReader, AnUnsetCallbackIsNotAskedFor) {
  // The document below holds a declaration, a doctype, an element and text, so each of the five
  // empty callbacks has its occasion to be called.
  TXmlReader reader({.StartElement = {}, .EndElement = {}, .Text = {}, .Declaration = {}, .Doctype = {}});
  EXPECT_TRUE(reader.Parse("<?xml version=\"1.0\"?><!DOCTYPE a><a x=\"1\">t</a>", true));
}

}  // namespace
}  // namespace tavrin
