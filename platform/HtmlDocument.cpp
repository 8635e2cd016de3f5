#include "platform/HtmlDocument.h"

#include <gumbo.h>

#include <stdexcept>
#include <vector>

#include "support/Ufunction.h"

namespace tavrin {

namespace {

const GumboVector* ChildrenOf(const GumboNode* Node) {
  if (Node == nullptr) return nullptr;
  if (Node->type == GUMBO_NODE_ELEMENT || Node->type == GUMBO_NODE_TEMPLATE) return &Node->v.element.children;
  if (Node->type == GUMBO_NODE_DOCUMENT) return &Node->v.document.children;
  return nullptr;
}

// Walks the tree without recursion, so a page nested a million deep costs no stack.
template <class Visit>
void Walk(const GumboNode* Start, Visit&& Fn) {
  std::vector<std::pair<const GumboNode*, unsigned>> stack;
  stack.emplace_back(Start, 0);
  if (!Fn(Start)) return;
  while (!stack.empty()) {
    auto& [node, next] = stack.back();
    const GumboVector* children = ChildrenOf(node);
    if (children == nullptr || next >= children->length) {
      stack.pop_back();
      continue;
    }
    const auto* child = static_cast<const GumboNode*>(children->data[next++]);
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
  gumbo_tag_from_original_text(&name);
  return LowerAscii(std::string_view(name.data, name.length));
}

std::string_view THtmlNode::Attr(std::string_view Name) const {
  if (!IsElement()) return {};
  const GumboAttribute* attribute = gumbo_get_attribute(&node_->v.element.attributes, std::string(Name).c_str());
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
    return Node.node_ != self && Node.HasClass(Class) && (TagName.empty() || Node.Tag() == TagName);
  });
}

void THtmlNode::ForEach(const std::function<bool(const THtmlNode&)>& Test,
                        const std::function<void(const THtmlNode&)>& Visit) const {
  if (node_ == nullptr) return;
  const GumboNode* self = node_;
  Walk(node_, [&](const GumboNode* Node) {
    const THtmlNode node(Node);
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
    if (node.IsText()) text += node.Text();
    return true;
  });
  return text;
}

THtmlDocument::THtmlDocument(std::string_view Html) : html_(Html) {
  output_ = gumbo_parse_with_options(&kGumboDefaultOptions, html_.data(), html_.size());
  if (output_ == nullptr) throw std::bad_alloc();
}

THtmlDocument::~THtmlDocument() { gumbo_destroy_output(&kGumboDefaultOptions, output_); }

THtmlNode THtmlDocument::Root() const { return THtmlNode(output_->root); }

}  // namespace tavrin
