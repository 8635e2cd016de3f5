// A WordPress export read back with a real XML parser (expat): its items with
// their fields and terms, and the terms the channel defines.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tests/helpers/XmlCheck.h"

namespace tavrin::test {

struct WxrTerm {
  std::string Domain, Nicename, Name;
};

struct WxrItem {
  std::map<std::string, std::string> Fields;  // element name to text, e.g. "wp:post_id"
  std::vector<WxrTerm> Terms;
  std::string Field(const std::string& Name) const {
    const auto at = Fields.find(Name);
    return at == Fields.end() ? "" : at->second;
  }
};

struct Wxr {
  bool Ok = false;
  std::string Error;
  XmlResult Xml;
  std::vector<WxrItem> Items;
  std::vector<WxrTerm> Categories;  // nicename, name; Domain holds the parent's nicename
  std::vector<WxrTerm> Tags;
  std::vector<const WxrItem*> OfType(std::string_view Type) const {
    std::vector<const WxrItem*> items;
    for (const auto& item : Items)
      if (item.Field("wp:post_type") == Type) items.push_back(&item);
    return items;
  }
};

inline Wxr ReadWxr(std::string_view Bytes) {
  Wxr wxr;
  wxr.Xml = ParseXml(Bytes);
  wxr.Ok = wxr.Xml.Ok;
  wxr.Error = wxr.Xml.Error;
  WxrItem* item = nullptr;
  WxrTerm* term = nullptr;
  for (const auto& element : wxr.Xml.Elements) {
    const std::string& name = element.Name;
    if (name == "item") {
      item = &wxr.Items.emplace_back();
      term = nullptr;
    } else if (name == "wp:category") {
      term = &wxr.Categories.emplace_back();
    } else if (name == "wp:tag") {
      term = &wxr.Tags.emplace_back();
    } else if (name == "wp:category_nicename" || name == "wp:tag_slug") {
      if (term) term->Nicename = element.Text;
    } else if (name == "wp:cat_name" || name == "wp:tag_name") {
      if (term) term->Name = element.Text;
    } else if (name == "wp:category_parent") {
      if (term) term->Domain = element.Text;
    } else if (item != nullptr && name == "category") {
      WxrTerm t{"", "", element.Text};
      for (const auto& [key, value] : element.Attributes) {
        if (key == "domain") t.Domain = value;
        if (key == "nicename") t.Nicename = value;
      }
      item->Terms.push_back(std::move(t));
    } else if (item != nullptr && !name.starts_with("wp:term_id")) {
      item->Fields[name] = element.Text;
    }
  }
  return wxr;
}

// The src of every img tag of an HTML text, in order.
inline std::vector<std::string> ImgSources(std::string_view Html) {
  std::vector<std::string> sources;
  for (size_t at = Html.find("<img src=\""); at != std::string_view::npos; at = Html.find("<img src=\"", at + 1)) {
    const size_t start = at + 10;
    sources.emplace_back(Html.substr(start, Html.find('"', start) - start));
  }
  return sources;
}

}  // namespace tavrin::test
