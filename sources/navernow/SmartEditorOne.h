// SmartEditor ONE, the editor of today's posts: the body is a list of
// components (div.se-component.se-<kind>), each kind read by its own rule; a
// kind not known here keeps its content as it stands, so nothing is lost.
#pragma once

#include <string>

#include "platform/HtmlDocument.h"
#include "sources/navernow/EditorContext.h"

namespace tavrin {

// The body of Container, the div.se-main-container, as plain HTML. A block
// that holds content but cannot be read is told to Context.OnUnreadable.
std::string SmartEditorOneHtml(const THtmlNode& Container, const TEditorContext& Context);

// The cover picture of the title block (a background the author chose), as a
// paragraph holding its original; empty when the title has none.
std::string SmartEditorOneCover(const THtmlNode& Title, const TEditorContext& Context);

}  // namespace tavrin
