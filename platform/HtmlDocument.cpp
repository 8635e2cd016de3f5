#include "platform/HtmlDocument.h"

#include <gumbo.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "support/AsciiText.h"

namespace tavrin {

namespace {

// Gives nullptr for a null node and for text or comments, which the callers take as having no
// children.
const GumboVector* ChildrenOf(const GumboNode* Node) {
  if (Node == nullptr) return nullptr;
  if (Node->type == GUMBO_NODE_ELEMENT || Node->type == GUMBO_NODE_TEMPLATE) return &Node->v.element.children;
  if (Node->type == GUMBO_NODE_DOCUMENT) return &Node->v.document.children;
  return nullptr;
}

// Walks the tree without recursion, so a page nested a million deep costs no stack.
template <class Visit>
void Walk(const GumboNode* Start, Visit&& Fn) {
  // Each entry is a node and the index of its next child, so the stack grows with the depth of the
  // tree and not with its number of nodes.
  std::vector<std::pair<const GumboNode*, unsigned>> stack;
  stack.emplace_back(Start, 0);
  if (!Fn(Start)) return;
  while (!stack.empty()) {
    // These are references into the stack: next++ below advances the entry in place, and
    // emplace_back may move the entries, so neither may be used after it.
    auto& [node, next] = stack.back();
    const GumboVector* children = ChildrenOf(node);
    if (children == nullptr || next >= children->length) {
      stack.pop_back();
      continue;
    }
    const auto* child = static_cast<const GumboNode*>(children->data[next++]);
    // A false from Fn only skips what is below that child; its siblings are still visited.
    if (Fn(child)) stack.emplace_back(child, 0);
  }
}

}  // namespace

bool THtmlNode::IsElement() const {
  return node_ != nullptr && (node_->type == GUMBO_NODE_ELEMENT || node_->type == GUMBO_NODE_TEMPLATE);
}

bool THtmlNode::IsText() const {
  return node_ != nullptr && (node_->type == GUMBO_NODE_TEXT || node_->type == GUMBO_NODE_WHITESPACE ||
                              node_->type == GUMBO_NODE_CDATA);
}

std::string THtmlNode::Tag() const {
  if (!IsElement()) return {};
  const GumboElement& element = node_->v.element;
  if (element.tag != GUMBO_TAG_UNKNOWN) return gumbo_normalized_tagname(element.tag);
  GumboStringPiece name = element.original_tag;
  // A tag gumbo has no number for is named from the source text, which lives in the document's
  // html_: "<My-Tag a=1>" gives "my-tag".
  gumbo_tag_from_original_text(&name);
  return LowerAscii(std::string_view(name.data, name.length));
}

std::string_view THtmlNode::Attr(std::string_view Name) const {
  if (!IsElement()) return {};
  const GumboAttribute* attribute = gumbo_get_attribute(&node_->v.element.attributes, std::string(Name).c_str());
  // An absent attribute and one with an empty value look the same here; HasAttr tells them apart.
  return attribute != nullptr ? std::string_view(attribute->value) : std::string_view();
}

bool THtmlNode::HasAttr(std::string_view Name) const {
  return IsElement() && gumbo_get_attribute(&node_->v.element.attributes, std::string(Name).c_str()) != nullptr;
}

void THtmlNode::ForEachAttr(const std::function<void(std::string_view, std::string_view)>& Visit) const {
  if (!IsElement()) return;
  const GumboVector& attributes = node_->v.element.attributes;
  for (unsigned i = 0; i < attributes.length; ++i) {
    const auto* attribute = static_cast<const GumboAttribute*>(attributes.data[i]);
    Visit(attribute->name, attribute->value);
  }
}

bool THtmlNode::HasClass(std::string_view Class) const {
  std::string_view classes = Attr("class");
  while (!classes.empty()) {
    const size_t start = classes.find_first_not_of(" \t\r\n\f");
    if (start == std::string_view::npos) break;
    classes.remove_prefix(start);
    // After the last class find_first_of gives npos, the largest size_t, and min turns it into the
    // length left. Whole names are compared, so "abc" is not found in "ab abcd".
    const size_t end = std::min(classes.find_first_of(" \t\r\n\f"), classes.size());
    if (classes.substr(0, end) == Class) return true;
    classes.remove_prefix(end);
  }
  return false;
}

std::string_view THtmlNode::Text() const { return IsText() ? std::string_view(node_->v.text.text) : std::string_view(); }

size_t THtmlNode::ChildCount() const {
  const GumboVector* children = ChildrenOf(node_);
  return children != nullptr ? children->length : 0;
}

THtmlNode THtmlNode::Child(size_t Index) const {
  const GumboVector* children = ChildrenOf(node_);
  if (children == nullptr || Index >= children->length) return THtmlNode();
  return THtmlNode(static_cast<const GumboNode*>(children->data[Index]));
}

THtmlNode THtmlNode::Parent() const { return THtmlNode(node_ != nullptr ? node_->parent : nullptr); }

THtmlNode THtmlNode::Find(const std::function<bool(const THtmlNode&)>& Test) const {
  THtmlNode found;
  if (node_ == nullptr) return found;
  Walk(node_, [&](const GumboNode* Node) {
    // The walk has no early stop, so after a hit the nodes still pending are turned down one by
    // one, without their children.
    if (found) return false;
    const THtmlNode node(Node);
    if (node.IsElement() && Test(node)) {
      found = node;
      return false;
    }
    return true;
  });
  return found;
}

THtmlNode THtmlNode::FindClass(std::string_view Class, std::string_view TagName) const {
  const GumboNode* self = node_;
  return Find([&](const THtmlNode& Node) {
    // Find tests the starting node too; this comparison leaves it out.
    return Node.node_ != self && Node.HasClass(Class) && (TagName.empty() || Node.Tag() == TagName);
  });
}

void THtmlNode::ForEach(const std::function<bool(const THtmlNode&)>& Test,
                        const std::function<void(const THtmlNode&)>& Visit) const {
  if (node_ == nullptr) return;
  const GumboNode* self = node_;
  Walk(node_, [&](const GumboNode* Node) {
    const THtmlNode node(Node);
    // The starting node is never visited itself, but is entered even when it would pass the test.
    if (Node != self && node.IsElement() && Test(node)) {
      Visit(node);
      return false;
    }
    return true;
  });
}

std::string THtmlNode::AllText() const {
  std::string text;
  if (node_ == nullptr) return text;
  Walk(node_, [&](const GumboNode* Node) {
    const THtmlNode node(Node);
    // Script and style content are text nodes as well, so they are part of the result.
    if (node.IsText()) text += node.Text();
    return true;
  });
  return text;
}

// Every block the parser allocates goes through here: counted against the
// parse's bounds and linked, so that a parse given up on midway frees all it
// had. Giving up leaves the parser by a long jump: gumbo is C, holds nothing
// but these blocks, and no frame in between has anything to destroy.
class THtmlDocument::TBudget {
public:
  TBudget(size_t Nodes, size_t Bytes) : nodesLeft_(Nodes), bytesLeft_(Bytes) {}
  TBudget(const TBudget&) = delete;
  TBudget& operator=(const TBudget&) = delete;
  ~TBudget() { FreeAll(); }

  GumboOptions Options() {
    GumboOptions options = kGumboDefaultOptions;
    options.allocator = &TBudget::Allocate;
    options.deallocator = &TBudget::Deallocate;
    // The parser's callbacks get this address, so the budget must stay where it is while the tree
    // lives.
    options.userdata = this;
    options.max_errors = 100;  // the errors are not read; a broken page would keep one per tag
    return options;
  }
  // Parses Html within the bounds; nullptr when they did not hold.
  GumboOutput* Parse(const GumboOptions& Options, const std::string& Html) {
    // setjmp returns 0 when called and 1 when Allocate jumps back here. The half-built tree is
    // then freed block by block, as gumbo returned no output to destroy.
    if (setjmp(escape_) != 0) {
      parsing_ = false;
      FreeAll();
      return nullptr;
    }
    // Allocate may jump only while this is set; outside a parse the frame that called setjmp is
    // gone.
    parsing_ = true;
    GumboOutput* output = gumbo_parse_with_options(&Options, Html.data(), Html.size());
    parsing_ = false;
    return output;
  }

private:
  // The alignment pads the header so that the block right behind it suits any type, as memory from
  // malloc would.
  struct alignas(std::max_align_t) Header {
    Header* Prev;
    Header* Next;
  };

  static void* Allocate(void* UserData, size_t Size) {
    auto& budget = *static_cast<TBudget*>(UserData);
    if (budget.parsing_) {
      // Nodes are told by size alone, so any block as large as a GumboNode uses up one node.
      const bool node = Size == sizeof(GumboNode);
      if ((node && budget.nodesLeft_ == 0) || Size > budget.bytesLeft_) std::longjmp(budget.escape_, 1);
      budget.nodesLeft_ -= node ? 1 : 0;
      // Deallocate gives nothing back, so the limits hold for all that a parse allocates in total,
      // not for what it has at one time.
      budget.bytesLeft_ -= Size;
    }
    auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + Size));
    if (header == nullptr) {
      if (budget.parsing_) std::longjmp(budget.escape_, 1);
      std::abort();  // gumbo does not look for a failed allocation
    }
    // New blocks go to the front of the list. The links both ways let Deallocate take out a block
    // without searching.
    header->Prev = nullptr;
    header->Next = budget.blocks_;
    if (budget.blocks_ != nullptr) budget.blocks_->Prev = header;
    budget.blocks_ = header;
    // The parser gets the address just past the header, and Deallocate steps back by one Header to
    // find it again.
    return header + 1;
  }

  static void Deallocate(void* UserData, void* Block) {
    if (Block == nullptr) return;
    auto& budget = *static_cast<TBudget*>(UserData);
    Header* header = static_cast<Header*>(Block) - 1;
    if (header->Prev != nullptr) header->Prev->Next = header->Next;
    else budget.blocks_ = header->Next;
    if (header->Next != nullptr) header->Next->Prev = header->Prev;
    std::free(header);
  }

  void FreeAll() {
    while (blocks_ != nullptr) {
      // The link must be read before its block is freed.
      Header* next = blocks_->Next;
      std::free(blocks_);
      blocks_ = next;
    }
  }

  size_t nodesLeft_;
  size_t bytesLeft_;
  bool parsing_ = false;
  Header* blocks_ = nullptr;
  std::jmp_buf escape_{};
};

namespace {

constexpr std::string_view VoidTags[] = {"area", "base", "br",   "col",  "embed", "hr",    "img",  "input",
                                         "link", "meta", "param", "source", "track", "wbr", "keygen", "frame"};
// Elements whose content is text up to their own end tag, not tags.
constexpr std::string_view RawTextTags[] = {"script", "style", "textarea", "title", "xmp", "iframe", "noembed",
                                            "noframes"};

bool IsTagNameChar(char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9'); }

}  // namespace

// Estimates the nesting from the tags alone, with a stack of open names and a count for each name.
// For "<div><p></div>" the stack holds 0, 1 and 2 names as the three tags are met, so Work is 3
// and Deepest is 2. The end tag takes off both p and div.
THtmlTagScan ScanHtmlTags(std::string_view Html) {
  std::vector<std::string> open;
  std::unordered_map<std::string, int> openByName;
  THtmlTagScan scan;
  size_t at = 0;
  while ((at = Html.find('<', at)) != std::string_view::npos) {
    if (Html.substr(at, 4) == "<!--") {
      const size_t end = Html.find("-->", at + 4);
      // A comment left open takes in the rest of the page, so no tags follow.
      if (end == std::string_view::npos) break;
      at = end + 3;
      continue;
    }
    const bool closing = at + 1 < Html.size() && Html[at + 1] == '/';
    const size_t nameAt = at + (closing ? 2 : 1);
    size_t nameEnd = nameAt;
    while (nameEnd < Html.size() && IsTagNameChar(Html[nameEnd])) ++nameEnd;
    // A name must begin with a letter. In "<3" the "<" is plain text, and the scan goes on right
    // behind it.
    if (nameEnd == nameAt || !((Html[nameAt] >= 'a' && Html[nameAt] <= 'z') || (Html[nameAt] >= 'A' && Html[nameAt] <= 'Z'))) {
      at = nameAt;
      continue;
    }
    const std::string name = LowerAscii(Html.substr(nameAt, nameEnd - nameAt));
    const size_t close = Html.find('>', nameEnd);
    if (close == std::string_view::npos) break;
    at = close + 1;
    scan.Work += open.size();
    if (closing) {
      // An end tag closes its element and everything opened inside it; one
      // whose element is not open closes nothing.
      auto found = openByName.find(name);
      // The count answers without a search of the stack; without this test a stray end tag would
      // empty the whole stack in the loop below.
      if (found == openByName.end() || found->second == 0) continue;
      while (!open.empty()) {
        const std::string last = std::move(open.back());
        open.pop_back();
        --openByName[last];
        if (last == name) break;
      }
      continue;
    }
    if (std::find(std::begin(VoidTags), std::end(VoidTags), name) != std::end(VoidTags)) continue;
    // Only inside SVG and MathML does "/>" close a tag at once.
    const bool foreign = openByName["svg"] > 0 || openByName["math"] > 0;
    // Inside svg, "<path/>" opens nothing, while "<div/>" in plain HTML stays open and is pushed
    // below.
    if (foreign && Html[close - 1] == '/') continue;
    // Nothing ends plaintext: all that follows it is text.
    if (name == "plaintext") break;
    if (std::find(std::begin(RawTextTags), std::end(RawTextTags), name) != std::end(RawTextTags)) {
      const std::string end = "</" + name;
      size_t found = at;
      // The end tag in any case of letters.
      while ((found = Html.find("</", found)) != std::string_view::npos &&
             LowerAscii(Html.substr(found, end.size())) != end)
        found += 2;
      if (found == std::string_view::npos) break;
      // Stops at the end tag itself. The next round reads it, finds no open element of that name,
      // as raw text tags are not pushed, and moves on.
      at = found;
      continue;
    }
    open.push_back(name);
    ++openByName[name];
    scan.Deepest = std::max(scan.Deepest, open.size());
  }
  return scan;
}

THtmlDocument::THtmlDocument(std::string_view Html) : html_(Html) {
  const auto tags = static_cast<size_t>(std::count(html_.begin(), html_.end(), '<'));
  // A page of 1000 bytes with 20 "<" may create 50 * 21 + 1024 = 2074 nodes and allocate 50 * 1000
  // + 4194304 = 4244304 bytes.
  budget_ = std::make_unique<TBudget>(NodesPerTag * (tags + 1) + BaseNodes, BytesPerPageByte * html_.size() + BaseBytes);
  const GumboOptions options = budget_->Options();
  const THtmlTagScan scan = ScanHtmlTags(html_);
  // The budget limits only allocations. Time spent looking through open elements allocates
  // nothing, so the scan has to bound it before the parser starts.
  if (scan.Deepest <= MaxNesting && scan.Work <= WorkPerByte * html_.size() + BaseWork)
    output_ = budget_->Parse(options, html_);
  if (output_ == nullptr) {
    refused_ = true;
    html_.clear();
    // The first budget may be used up, so the empty page gets a new one with the base amounts. No
    // tree points into html_ by now, which is why it could be cleared.
    budget_ = std::make_unique<TBudget>(BaseNodes, BaseBytes);
    output_ = budget_->Parse(budget_->Options(), html_);
  }
  // Even the empty page gave no tree, and Root and the destructor both need one.
  if (output_ == nullptr) throw std::bad_alloc();
}

THtmlDocument::~THtmlDocument() {
  // The tree must go back through the budget that allocated it. Members are destroyed after this
  // body, so budget_ is still alive here.
  const GumboOptions options = budget_->Options();
  gumbo_destroy_output(&options, output_);
}

THtmlNode THtmlDocument::Root() const { return THtmlNode(output_->root); }

}  // namespace tavrin
