// SmartEditor 3, the editor of the years before ONE: components
// (.se_component.se_<kind>) in the description wraps of the .se_doc_viewer,
// the title's cover picture the post's first picture.
#pragma once

#include <string>

#include "platform/HtmlDocument.h"
#include "sources/navernow/EditorContext.h"

namespace tavrin {

// The body of Viewer, the .se_doc_viewer, as plain HTML.
std::string SmartEditor3Html(const THtmlNode& Viewer, const TEditorContext& Context);

}  // namespace tavrin
