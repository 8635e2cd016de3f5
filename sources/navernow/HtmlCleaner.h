// The clean-up every editor generation shares: a walk over the page's markup
// that writes plain HTML a Textcube blog shows well (paragraphs, line breaks,
// bold/italic/links, lists, quotations, lines, code, tables, pictures at their
// original address). Nothing of the site's script, style or event handlers
// comes along; text hidden by the page's style (folded sections) is kept. The
// editors' own readers drive it block by block and write their modules with it.
#pragma once

#include <string>
#include <string_view>

#include "platform/HtmlDocument.h"
#include "sources/navernow/EditorContext.h"

namespace tavrin {

// Text as a reader sees it: blanks, no-break and zero-width spaces folded to
// single blanks, none at either end.
std::string CleanLabel(std::string_view Text);

class THtmlCleaner {
public:
  // Context must outlive the cleaner.
  explicit THtmlCleaner(const TEditorContext& Context) : context_(Context) {}

  // The HTML written so far, without a trailing blank; the cleaner is spent.
  std::string Take();

  // Node's children, cleaned. Depth counts the elements above; past a fixed
  // depth an element gives its text only, so that the walk's stack stays small
  // on any page.
  void Children(const THtmlNode& Node, int Depth);

  // Html as it stands, as a block of its own.
  void Block(std::string_view Html);
  // A paragraph around InnerHtml; nothing when it is empty.
  void Paragraph(std::string_view InnerHtml);
  // A code block: the text's lines and blanks kept, its line ends line breaks.
  void Code(const THtmlNode& Node);
  // The same, naming its language (a plain word, or empty for none).
  void Code(const THtmlNode& Node, std::string_view Language);
  // Inline content only (for titles): paragraphs inside become line breaks.
  std::string InlineHtml(const THtmlNode& Node);

  // A link's address made whole against the site; empty for any scheme but
  // http, https and mailto, so that no link runs script.
  std::string SafeHref(std::string_view Href) const;
  // A picture's address: only http and https, so that no script or SVG document stands in an img.
  std::string AbsoluteUrl(std::string_view Url) const;

  const TEditorContext& Context() const { return context_; }
  // A plain body's lines are divs; the editors' own boxes are not kept.
  void KeepDivs() { keepDivs_ = true; }

private:
  void Any(const THtmlNode& Node, int Depth);
  void Raw(std::string_view Html);
  void Element(const THtmlNode& Node, std::string_view Name, int Depth);
  void Styled(const THtmlNode& Node, int Depth);
  void Link(const THtmlNode& Node, int Depth);
  void Text(std::string_view Text);
  void Picture(const THtmlNode& Img, bool KeepSize);
  void PictureUrl(const std::string& Url);
  void Embedded(const THtmlNode& Frame, std::string_view Address);
  void TrimTrailingBlank();

  const TEditorContext& context_;
  std::string out_;
  bool atStart_ = true;
  bool inlineOnly_ = false;
  bool keepDivs_ = false;
};

}  // namespace tavrin
