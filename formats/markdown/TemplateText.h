// Text of a post that a generator would run as its own template language:
// Liquid's "{{" and "{%" (and "{#"), Hugo's "{{<" and "{{%". Jekyll 3, which
// GitHub Pages runs, does not know render_with_liquid: false, and a broken
// front matter drops it in Jekyll 4 too; so the body itself must hold no such
// opening, whatever the front matter says.
#pragma once

#include <string>
#include <string_view>

namespace tavrin {

// True when Text holds "{" before "{", "%" or "#".
bool HoldsTemplateText(std::string_view Text);
// The last pass over a written Markdown body: every "{" that would open a
// template is written as the character reference "&#123;", which CommonMark
// shows as "{" in running text and raw HTML alike. No "raw" block is used, so
// no "{% endraw %}" in a post can end the escaping. The converter writes code
// holding such text as HTML, where the reference works too.
void KeepTemplateTextLiteral(std::string& Markdown);

}  // namespace tavrin
