// SmartEditor 2 and other plain bodies: HTML as the writer typed it, read by
// the cleaner alone, its divs kept as the lines they are.
#pragma once

#include <string>

#include "platform/HtmlDocument.h"
#include "sources/navernow/EditorContext.h"

namespace tavrin {

// Body, the element that holds the post, as plain HTML.
std::string PlainEditorHtml(const THtmlNode& Body, const TEditorContext& Context);

}  // namespace tavrin
