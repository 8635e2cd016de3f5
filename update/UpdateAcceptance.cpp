/*
 * Compares version texts and checks a signature's comment against a list entry. IsDowngrade rests
 * on ParseVersionText, and RunUpdateProcedure hands its result to CommentNamesEntry, so an older
 * version needs "downgrade" in the signed comment as well as in the list. Nothing here keeps
 * state; a refusal is a plain nullopt or false.
 */
#include "update/UpdateAcceptance.h"

#include <charconv>

namespace tavrin {

std::optional<TVersionNumbers> ParseVersionText(std::string_view Text) {
  TVersionNumbers numbers{};
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) {
      if (Text.empty() || Text.front() != '.') return std::nullopt;
      Text.remove_prefix(1);
    }
    if (Text.empty() || Text.front() < '0' || Text.front() > '9') return std::nullopt;
    const auto [end, ec] = std::from_chars(Text.data(), Text.data() + Text.size(), numbers[i]);
    // 4294967296 is one too large for uint32_t and ends here.
    if (ec != std::errc()) return std::nullopt;
    Text.remove_prefix(static_cast<size_t>(end - Text.data()));
  }
  // "1.0.5.1.2" still holds ".2" after four numbers, so it is refused rather than cut short.
  if (!Text.empty()) return std::nullopt;
  return numbers;
}

bool IsDowngrade(std::string_view InstalledVersion, std::string_view ListedVersion) {
  const auto installed = ParseVersionText(InstalledVersion);
  const auto listed = ParseVersionText(ListedVersion);
  return installed && listed && *listed < *installed;
}

bool CommentNamesEntry(std::string_view TrustedComment, const TUpdateEntry& Entry, bool Downgrade) {
  bool file = false, version = false, downgrade = false;
  while (!TrustedComment.empty()) {
    const size_t start = TrustedComment.find_first_not_of(" \t");
    if (start == std::string_view::npos) break;
    TrustedComment.remove_prefix(start);
    // The last word has no blank after it; min turns npos into the remaining length, which
    // remove_prefix needs.
    const size_t cut = std::min(TrustedComment.find_first_of(" \t"), TrustedComment.size());
    const std::string_view word = TrustedComment.substr(0, cut);
    TrustedComment.remove_prefix(cut);
    // A word given twice with different values names nothing for certain.
    if (word.starts_with("file:")) {
      if (word.substr(5) != Entry.Name) return false;
      file = true;
    } else if (word.starts_with("version:")) {
      if (word.substr(8) != Entry.Version) return false;
      version = true;
    } else if (word == "downgrade") {
      downgrade = true;
    }
  }
  // Words of other kinds were skipped, and a "downgrade" that was not needed does no harm.
  return file && version && (!Downgrade || downgrade);
}

}  // namespace tavrin
