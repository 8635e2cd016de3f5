// The text of a comment, which anyone may write: what a site sends is reduced
// to its words and line breaks, so no markup of the writer's reaches an output.
#pragma once

#include <string>
#include <string_view>

namespace tavrin {

// The safe fragment of a site's comment HTML: every tag but a line break is
// dropped, character references are read, and the text is escaped again; line
// breaks (<br> in any spelling, or a newline) become "<br>". Blanks around the
// whole are trimmed.
std::string SafeCommentHtml(std::string_view SiteHtml);

// A safe fragment as plain text: "<br>" becomes a newline, a picture its
// address on a line of its own, and the references are read back into characters.
std::string CommentPlainText(std::string_view SafeHtml);

}  // namespace tavrin
