// The texts of a WordPress export (WXR) written as its importer reads them:
// CDATA sections that survive any content, WordPress's own slug form, its
// date forms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "support/XmlForbidden.h"

namespace tavrin {

// Text as one or more CDATA sections: "]]>" inside is split across two, so
// the section cannot end early; forbidden characters are dropped.
std::string CDataText(std::string_view Text);
void AppendCData(std::string& Out, std::string_view Text);

// Element or attribute text with &, <, > and " escaped, forbidden characters dropped.
std::string XmlText(std::string_view Text);

// The slug WordPress stores for a title or a term: ASCII letters lower-cased,
// blanks, "/" and "." to "-", other ASCII punctuation dropped, every byte of
// a non-ASCII character percent-encoded in lower-case hex, runs of "-" made
// one, none at either end, cut at a whole character within MaxBytes.
std::string WordPressSlug(std::string_view Text, size_t MaxBytes = 200);

// "YYYY-MM-DD HH:MM:SS" of Unix seconds, no time zone applied.
std::string WordPressDate(int64_t Unix);
// RFC 2822 in GMT: "Sat, 15 Mar 2008 00:00:00 +0000".
std::string Rfc2822Date(int64_t Unix);

}  // namespace tavrin
