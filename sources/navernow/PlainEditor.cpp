/*
 * Runs the whole body through one THtmlCleaner, told before the walk to keep divs.
 */
#include "sources/navernow/PlainEditor.h"

#include "sources/navernow/HtmlCleaner.h"

namespace tavrin {

std::string PlainEditorHtml(const THtmlNode& Body, const TEditorContext& Context) {
  THtmlCleaner out(Context);
  out.KeepDivs();
  out.Children(Body, 0);
  return out.Take();
}

}  // namespace tavrin
