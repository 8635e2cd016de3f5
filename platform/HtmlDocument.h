// An HTML page parsed the way a browser parses it (gumbo, the HTML5 rules), as
// a read-only tree of nodes. Character references are decoded in text and in
// attribute values.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct GumboInternalNode;
struct GumboInternalOutput;

namespace tavrin {

// A view of one node; valid while its document lives. A default node is none.
class THtmlNode {
public:
  THtmlNode() = default;
  explicit THtmlNode(const GumboInternalNode* Node) : node_(Node) {}

  explicit operator bool() const { return node_ != nullptr; }
  bool IsElement() const;
  bool IsText() const;  // text, white space and CDATA
  // Lower-case tag name of an element ("div", also for tags HTML does not know); empty otherwise.
  std::string Tag() const;
  bool Is(std::string_view TagName) const { return IsElement() && Tag() == TagName; }
  // The attribute's decoded value; empty when absent.
  std::string_view Attr(std::string_view Name) const;
  bool HasAttr(std::string_view Name) const;
  // Every attribute in the order written: lower-case name, decoded value.
  void ForEachAttr(const std::function<void(std::string_view Name, std::string_view Value)>& Visit) const;
  // Whether the class attribute lists this class.
  bool HasClass(std::string_view Class) const;
  // A text node's decoded text.
  std::string_view Text() const;

  size_t ChildCount() const;
  THtmlNode Child(size_t Index) const;
  THtmlNode Parent() const;

  // The first element at or below this node, in document order, that passes the test.
  THtmlNode Find(const std::function<bool(const THtmlNode&)>& Test) const;
  // The first element below this node with this class (and this tag, when given).
  THtmlNode FindClass(std::string_view Class, std::string_view TagName = {}) const;
  // Every element below this node that passes the test, outermost first; elements
  // inside a passing element are not visited.
  void ForEach(const std::function<bool(const THtmlNode&)>& Test,
               const std::function<void(const THtmlNode&)>& Visit) const;
  // All text below this node, joined as it stands.
  std::string AllText() const;

private:
  const GumboInternalNode* node_ = nullptr;
};

class THtmlDocument {
public:
  explicit THtmlDocument(std::string_view Html);
  ~THtmlDocument();
  THtmlDocument(const THtmlDocument&) = delete;
  THtmlDocument& operator=(const THtmlDocument&) = delete;

  THtmlNode Root() const;  // the html element

private:
  std::string html_;  // the parser keeps pointers into it
  GumboInternalOutput* output_ = nullptr;
};

}  // namespace tavrin
