// Small text routines shared by the job, the sources and the front ends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

// --- job helpers ---
// Removes markup the way a category menu needs it, then trims and drops CR LF, TAB and "&nbsp;".
std::string StripTags(std::string_view Text);
// Whole number with digits grouped by threes ("#,###,###").
std::string FormatThousands(int64_t Value);

// --- backup file helpers ---
std::string HtmlEscape(std::string_view Text);
void SplitByChar(std::string_view Text, std::vector<std::string>& List, char Separator);
// Trims blanks and control characters (bytes up to 0x20) from both ends.
std::string TrimText(std::string_view Text);

// --- picture helpers ---
std::string UrlFileName(std::string_view Url);
std::string AppendRandomLetters(int Count, std::string Text);

// --- text cutting ---
std::string GetBetween(std::string_view Text, std::string_view StartMark, std::string_view EndMark);
std::string GetBetweenNoCase(std::string_view Text, std::string_view StartMark, std::string_view EndMark);
std::string GetSection(std::string_view Text, std::string_view StartMark, std::string_view EndMark);
void RemoveBlocks(std::string& Text, std::string_view StartMark, std::string_view EndMark);
void ReplaceBlocks(std::string& Text, std::string_view StartMark, std::string_view EndMark,
                   std::string_view Replacement);

// --- post HTML ---
std::string CleanPostHtml(std::string_view Text);
std::string GetImgSrc(std::string_view Tag);

// Lower-cases the bytes A to Z only, so positions stay the same.
std::string LowerAscii(std::string_view Text);

}  // namespace tavrin
