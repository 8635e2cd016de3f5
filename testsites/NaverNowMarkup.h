// The editors' markup of post bodies on today's Naver blog, one builder per
// block, as the site writes them (placeholder pictures, link data with
// entities, module data in script elements, zero-width spaces).
// "{{N}}" in a result stands for the address of the post's picture N.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrin::testsites::markup {

// ---- SmartEditor ONE: one se-component per block ----
// A text block of paragraphs; each paragraph's inner HTML as given.
std::string OneText(const std::vector<std::string>& Paragraphs, std::string_view Align = {});
// A text block holding one bulleted list.
std::string OneList(const std::vector<std::string>& Items);
// A picture: link data naming the original, a blurred placeholder, a lazy sized copy.
std::string OneImage(int Picture, std::string_view Caption = {});
// The same without link data: only the img's sized addresses.
std::string OneImageWithoutLinkData(int Picture);
std::string OneImageStrip(const std::vector<int>& Pictures);
std::string OneImageGroup(const std::vector<int>& Pictures, std::string_view Caption);
std::string OneSticker(int Picture);
std::string OneVideo(std::string_view Title);
std::string OneOembed(std::string_view Url, std::string_view Title);
std::string OneLinkCard(std::string_view Url, std::string_view Title, std::string_view Summary, int Thumbnail);
std::string OneCode(std::string_view Source);
std::string OneQuotation(std::string_view Quote, std::string_view Cite);
std::string OneLine();
std::string OneSectionTitle(std::string_view Title);
std::string OneTable(const std::vector<std::vector<std::string>>& Rows);
std::string OneFile(std::string_view Name, std::string_view Extension, std::string_view Url);
std::string OneMap(std::string_view Title, std::string_view Address);
// Kinds whose content is text the reader must not lose: material, formula, schedule.
std::string OneOther(std::string_view Kind, std::string_view Text);
// A text block folded away by the page's style until the reader opens it.
std::string OneFolded(std::string_view Summary, const std::vector<std::string>& Paragraphs);

// ---- SmartEditor 3: se_component blocks ----
std::string ThreeText(const std::vector<std::string>& Paragraphs);
std::string ThreeImage(int Picture);
std::string ThreeQuotation(std::string_view Quote);

}  // namespace tavrin::testsites::markup
