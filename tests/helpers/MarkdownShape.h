// What a reader sees of a post, to compare a post's HTML with its Markdown
// rendered back by a CommonMark renderer (cmark-gfm with tables and strikethrough).
#pragma once

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/HtmlDocument.h"
#include "support/KeptStyle.h"

namespace tavrin::test {

// Markdown to HTML as GitHub renders it; raw HTML is kept, so a fallback still shows.
inline std::string RenderMarkdown(std::string_view Markdown) {
  cmark_gfm_core_extensions_ensure_registered();
  const int options = CMARK_OPT_UNSAFE;
  std::unique_ptr<cmark_parser, void (*)(cmark_parser*)> parser(cmark_parser_new(options), cmark_parser_free);
  cmark_llist* extensions = nullptr;
  for (const char* name : {"table", "strikethrough"}) {
    cmark_syntax_extension* extension = cmark_find_syntax_extension(name);
    cmark_parser_attach_syntax_extension(parser.get(), extension);
  }
  cmark_parser_feed(parser.get(), Markdown.data(), Markdown.size());
  std::unique_ptr<cmark_node, void (*)(cmark_node*)> document(cmark_parser_finish(parser.get()), cmark_node_free);
  extensions = cmark_parser_get_syntax_extensions(parser.get());
  char* html = cmark_render_html(document.get(), options, extensions);
  std::string result(html);
  std::free(html);
  return result;
}

struct TPostShape {
  std::string Text;  // every character but white space, in order
  int Bold = 0;      // outermost runs only: <b><b>x</b></b> shows as one
  int Links = 0;
  int Pictures = 0;
  int ListItems = 0;
  int Headings = 0;
  // The text and pictures again, each run under the look it shows with (the
  // kept style of the elements around it, and underline): "[text-align:center]가운데[]끝".
  std::string Looks;

  bool operator==(const TPostShape&) const = default;
};

namespace shape_detail {
struct TLook {
  TKeptStyle Style;
  bool Underline = false;
  std::string Key() const { return Style.Text() + (Underline ? "+u" : ""); }
};

inline void AddLooked(TPostShape& Shape, const TLook& Look, std::string& Last, std::string_view What) {
  if (const std::string key = Look.Key(); key != Last) {
    Shape.Looks += "[" + key + "]";
    Last = key;
  }
  Shape.Looks += What;
}

inline void Walk(const THtmlNode& Node, TPostShape& Shape, bool InBold, const TLook& Look, std::string& Last) {
  if (Node.IsText()) {
    const std::string_view text = Node.Text();
    for (size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') continue;
      if (c == '\xC2' && i + 1 < text.size() && text[i + 1] == '\xA0') {
        ++i;
        continue;
      }
      Shape.Text += c;
      AddLooked(Shape, Look, Last, text.substr(i, 1));
    }
    return;
  }
  TLook look = Look;
  const TKeptStyle own = ReadKeptStyle(Node.Attr("style"));
  for (auto [from, to] : {std::pair{&own.Align, &look.Style.Align}, std::pair{&own.Color, &look.Style.Color},
                          std::pair{&own.Background, &look.Style.Background}, std::pair{&own.FontSize, &look.Style.FontSize}})
    if (!from->empty()) *to = *from;
  if (Node.Is("u")) look.Underline = true;
  const std::string tag = Node.Tag();
  if (tag == "script" || tag == "style") return;
  const bool bold = tag == "b" || tag == "strong";
  if (bold && !InBold && !Node.AllText().empty()) ++Shape.Bold;
  if (tag == "a" && !Node.Attr("href").empty()) ++Shape.Links;
  if (tag == "img" && !Node.Attr("src").empty()) {
    ++Shape.Pictures;
    AddLooked(Shape, look, Last, "(picture)");
  }
  if (tag == "li") ++Shape.ListItems;
  if (tag.size() == 2 && tag[0] == 'h' && tag[1] >= '1' && tag[1] <= '6') ++Shape.Headings;
  for (size_t i = 0; i < Node.ChildCount(); ++i) Walk(Node.Child(i), Shape, InBold || bold, look, Last);
}
}  // namespace shape_detail

inline TPostShape ShapeOf(std::string_view Html) {
  const THtmlDocument document(Html);
  TPostShape shape;
  std::string last;
  shape_detail::Walk(document.Root(), shape, false, {}, last);
  return shape;
}

inline std::string Describe(const TPostShape& Shape) {
  return "text \"" + Shape.Text + "\" bold " + std::to_string(Shape.Bold) + " links " + std::to_string(Shape.Links) +
         " pictures " + std::to_string(Shape.Pictures) + " items " + std::to_string(Shape.ListItems) + " headings " +
         std::to_string(Shape.Headings) + " looks \"" + Shape.Looks + "\"";
}

}  // namespace tavrin::test
