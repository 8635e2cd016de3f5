// Which signed download may stand in for a list entry. A signature alone only
// says the maker signed the bytes; its trusted comment binds them to a file
// name and version ("file:tavrin version:1.0.5.1", minisign's comment, words
// separated by blanks or tabs), so that a list on the way cannot pass one
// signed file off as another or bring an old one back.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "update/UpdateList.h"

namespace tavrin {

using TVersionNumbers = std::array<uint32_t, 4>;

// Four decimal numbers joined by full stops, as GetFileVersionText writes
// them; nullopt for anything else (blanks, signs, a fifth number, overflow).
std::optional<TVersionNumbers> ParseVersionText(std::string_view Text);

// Whether the listed version would replace the installed one by an older one.
// An installed file without a version is older than any.
bool IsDowngrade(std::string_view InstalledVersion, std::string_view ListedVersion);

// The words a maker's comment must hold for Entry ("downgrade" too when the
// entry replaces a newer installed file).
bool CommentNamesEntry(std::string_view TrustedComment, const TUpdateEntry& Entry, bool Downgrade);

}  // namespace tavrin
