// An HTML page parsed the way a browser parses it (gumbo, the HTML5 rules), as
// a read-only tree of nodes. Character references are decoded in text and in
// attribute values.
//
// The HTML5 rules let a page of a few kilobytes make the parser work without
// end: stray end tags that keep elements open, formatting elements rebuilt for
// every paragraph. So a parse is bounded by its work: a page nested deeper than
// a browser would show, or whose parse would create more nodes or allocate
// more memory than a fixed multiple of its size, is refused and the document is
// empty. Time and memory stay linear in the page's size for every input.
#pragma once

#include <cstddef>
#include <cstdint>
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
  // Bounds of one parse, relative to the page.
  static constexpr size_t MaxNesting = 4000;         // open elements at once, as a scan of the tags counts them
  static constexpr uint64_t WorkPerByte = 16;        // open elements looked through per byte of the page
  static constexpr uint64_t BaseWork = 4u << 20;     // and this many for any page
  static constexpr size_t NodesPerTag = 50;          // nodes created per "<" of the page
  static constexpr size_t BytesPerPageByte = 50;     // bytes allocated per byte of the page
  static constexpr size_t BaseBytes = size_t{4} << 20;  // and this much for any page
  static constexpr size_t BaseNodes = 1024;

  explicit THtmlDocument(std::string_view Html);
  ~THtmlDocument();
  THtmlDocument(const THtmlDocument&) = delete;
  THtmlDocument& operator=(const THtmlDocument&) = delete;

  THtmlNode Root() const;  // the html element
  // Whether the page was refused by the bounds above; Root() is then an empty page's.
  bool Refused() const { return refused_; }

  class TBudget;  // what the parse may still allocate; defined where it is used

private:
  std::string html_;  // the parser keeps pointers into it
  std::unique_ptr<TBudget> budget_;
  GumboInternalOutput* output_ = nullptr;
  bool refused_ = false;
};

// What the page's tags say of the parse's work: how deep its elements nest (a
// start tag opens, an end tag closes only an element of its name still open, a
// stray one closes nothing, void tags open none) and how many open elements
// the parser may look through, one pass over the open elements for each tag.
struct THtmlTagScan {
  size_t Deepest = 0;
  uint64_t Work = 0;
};
THtmlTagScan ScanHtmlTags(std::string_view Html);

}  // namespace tavrin
