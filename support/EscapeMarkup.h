// Character references for markup: one table of entities serves the backup
// file's text escaping, the post HTML we write and the stand-in pages.
#pragma once

#include <string>
#include <string_view>

namespace tavrin {

// Characters of the markup set, for the Characters argument.
inline constexpr std::string_view MarkupText = "&<>";          // element text
inline constexpr std::string_view MarkupAttribute = "&<>\"";   // a double-quoted attribute too
inline constexpr std::string_view MarkupQuotes = "&<>\"'";     // either quote

// Replaces each character of Text found in Characters by its entity, in one
// pass, so an ampersand is never escaped twice. Characters holds only
// characters of  & < > " ' % ( ) + -  (others are left as they are).
std::string EscapeMarkup(std::string_view Text, std::string_view Characters);

}  // namespace tavrin
