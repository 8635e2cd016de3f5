// Content-Type of a served file, from its extension.
#pragma once

#include <string_view>

namespace tavrin {

// Letter case of the extension is ignored; an unknown extension, or none,
// gives "application/octet-stream".
std::string_view MimeTypeForFile(std::string_view FileName);

}  // namespace tavrin
