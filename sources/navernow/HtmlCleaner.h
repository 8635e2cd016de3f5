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

// The alignment an element's markup gives its content ("left", "center",
// "right", "justify"), by the editors' class names, the old align attribute,
// its style or a center element; empty when it gives none. Static text.
std::string_view AlignmentOf(const THtmlNode& Node);
// The same of a box: its own, else the first its content gives.
std::string_view BoxAlignment(const THtmlNode& Box);
// The attribute that aligns a block as Align says (" style=\"text-align:center\""); empty for none or "left".
std::string AlignmentAttribute(std::string_view Align);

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
  // A paragraph around InnerHtml, aligned as Align says ("center", ...; empty
  // or "left": as the text runs); nothing when it is empty.
  void Paragraph(std::string_view InnerHtml, std::string_view Align = {});
  // A video the site hosts, named by its id and key: what the context's
  // OnSiteVideo gives stands for it, or else, as without videos, a paragraph
  // around LinkHtml. An id or key with characters the site's have not is no
  // video to ask for: its link stays.
  void SiteVideo(std::string_view VideoId, std::string_view Key, const std::string& Title, const std::string& LinkHtml);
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
  // The alignment the boxes around the walk's place give; static text.
  std::string_view inheritedAlign_;
};

}  // namespace tavrin
