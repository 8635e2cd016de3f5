// Cutting marked pieces out of page text, by byte positions of the UTF-8 text.
#pragma once

#include <string>
#include <string_view>

namespace tavrin {

std::string GetBetween(std::string_view Text, std::string_view StartMark, std::string_view EndMark);
std::string GetBetweenNoCase(std::string_view Text, std::string_view StartMark, std::string_view EndMark);
std::string GetSection(std::string_view Text, std::string_view StartMark, std::string_view EndMark);
void RemoveBlocks(std::string& Text, std::string_view StartMark, std::string_view EndMark);
void ReplaceBlocks(std::string& Text, std::string_view StartMark, std::string_view EndMark,
                   std::string_view Replacement);

}  // namespace tavrin
