// Parses a backup file with expat; a backup that does not parse is a lost backup.
#pragma once

#include <expat.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin::test {

struct XmlElement {
  std::string Name;
  std::string Text;
  std::vector<std::pair<std::string, std::string>> Attributes;
};

struct XmlResult {
  // Turns true only when the whole text has parsed. After an error, Elements still holds what was
  // read before it.
  bool Ok = false;
  std::string Error;
  std::vector<XmlElement> Elements;  // every element in document order, with its direct text
};

inline XmlResult ParseXml(std::string_view Bytes) {
  XmlResult result;
  struct State {
    XmlResult* Result;
    // Positions in Elements of the elements not yet closed, innermost last. Indexes are kept
    // because growing the vector may move its elements and leave pointers dangling.
    std::vector<size_t> Open;
  } state{&result, {}};
  std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate("UTF-8"), XML_ParserFree);
  XML_SetUserData(parser.get(), &state);
  XML_SetElementHandler(
      parser.get(),
      [](void* data, const XML_Char* name, const XML_Char** attributes) {
        auto* s = static_cast<State*>(data);
        XmlElement element{name, {}, {}};
        // expat passes names and values alternately and ends the list with a null pointer, hence
        // the step of two.
        for (int i = 0; attributes[i] != nullptr; i += 2) element.Attributes.emplace_back(attributes[i], attributes[i + 1]);
        s->Result->Elements.push_back(std::move(element));
        // For <a>x<b>y</b>z</a>, Open goes from {0} to {0, 1} and back to {0}, so a gets the text
        // "xz" and b gets "y".
        s->Open.push_back(s->Result->Elements.size() - 1);
      },
      [](void* data, const XML_Char*) { static_cast<State*>(data)->Open.pop_back(); });
  XML_SetCharacterDataHandler(parser.get(), [](void* data, const XML_Char* text, int length) {
    auto* s = static_cast<State*>(data);
    // expat may hand over one run of text in several calls, so the pieces are appended, not
    // assigned.
    if (!s->Open.empty()) s->Result->Elements[s->Open.back()].Text.append(text, static_cast<size_t>(length));
  });
  // The last argument marks the end of the input, which makes an element left open an error
  // instead of a wait for more.
  if (XML_Parse(parser.get(), Bytes.data(), static_cast<int>(Bytes.size()), 1) == XML_STATUS_ERROR) {
    result.Error = std::string(XML_ErrorString(XML_GetErrorCode(parser.get()))) + " at line " +
                   std::to_string(XML_GetCurrentLineNumber(parser.get()));
    return result;
  }
  result.Ok = true;
  return result;
}

// The texts of all elements of one name, in document order.
inline std::vector<std::string> ElementTexts(const XmlResult& Xml, std::string_view Name) {
  std::vector<std::string> texts;
  for (const auto& element : Xml.Elements)
    if (element.Name == Name) texts.push_back(element.Text);
  return texts;
}

}  // namespace tavrin::test
