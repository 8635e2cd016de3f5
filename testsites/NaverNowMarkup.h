// The editors' markup of post bodies on today's Naver blog, one builder per
// block, as the site writes them (placeholder pictures, link data with
// entities, module data in script elements, zero-width spaces).
// "{{N}}" in a result stands for the address of the post's picture N, "{{%N}}"
// for that address percent-encoded (as a query value).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrin::testsites::markup {

// A blank line as the editor often writes it: a bold zero-width space.
inline constexpr std::string_view BoldBlankLine = "<b>\xE2\x80\x8B</b>";
// The inline script every page carries, naming the editors' body classes.
std::string LazyLoaderScript();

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
// A video of the site's own: Key in data-module-v2 and, when OlderKey is not
// empty, an older key for the same video in data-module (pages carry both).
std::string OneNaverVideo(std::string_view Vid, std::string_view Key, std::string_view Title, std::string_view OlderKey = {});
// OnlyV2: the module data only in data-module-v2, as newer pages may have it.
std::string OneOembed(std::string_view Url, std::string_view Title, bool OnlyV2 = false);
// An empty module; the data holds the LaTeX (in the viewer's HTML) and, for
// Picture >= 0, the ready picture of it.
std::string OneFormula(std::string_view Latex, int Picture, bool OnlyV2 = false);
// A formula of several lines: the viewer shows each line as a math block of its own.
std::string OneFormulaOfLines(const std::vector<std::string>& Lines, int Picture);
std::string OneLinkCard(std::string_view Url, std::string_view Title, std::string_view Summary, int Thumbnail);
std::string OneCode(std::string_view Source);
std::string OneQuotation(std::string_view Quote, std::string_view Cite);
std::string OneLine();
std::string OneSectionTitle(std::string_view Title);
std::string OneTable(const std::vector<std::vector<std::string>>& Rows);
std::string OneFile(std::string_view Name, std::string_view Extension, std::string_view Url);
struct Place {
  std::string PlaceId;  // may be empty
  std::string Name, Address;
};
// One place, or several (the multiple-places layout).
std::string OneMap(const std::vector<Place>& Places);
// Kinds whose content is text the reader must not lose: material, formula, schedule.
std::string OneOther(std::string_view Kind, std::string_view Text);
// A text block folded away by the page's style until the reader opens it.
std::string OneFolded(std::string_view Summary, const std::vector<std::string>& Paragraphs);

// ---- SmartEditor 3: se_component blocks ----
// Paragraphs of one text block, aligned as its box says ("left", "center", "right", "justify").
std::string ThreeText(const std::vector<std::string>& Paragraphs, std::string_view Align = "left");
// Link data naming the original around a blurred placeholder with a lazy sized copy.
std::string ThreeImage(int Picture);
std::string ThreeQuotation(std::string_view Quote);
// A YouTube player in a frame, its caption below, its data script outside the component.
std::string ThreeVideo(std::string_view VideoId, std::string_view Caption);
// A video of the site's own in the player's frame, its data script outside the component.
std::string ThreeNaverVideo(std::string_view Vid, std::string_view Key, std::string_view Caption);
// The old editor's own player (SmartEditor 2): a frame whose address names the video and its key.
std::string TwoNaverVideo(std::string_view Vid, std::string_view OutKey, std::string_view Title);
// A link card: thumbnail (an outside link's thumbnail wrapping picture Thumbnail), title, summary, host.
std::string ThreeLinkCard(std::string_view Url, std::string_view Title, std::string_view Summary, int Thumbnail);

// ---- SmartEditor 2 on the mobile view ----
// A lazy picture: no img until the page's scripts run.
std::string TwoLazyPicture(int Picture);
// A GIF served as a video; Picture is the GIF.
std::string TwoGifVideo(int Picture);
// The layout spacer the old editor puts after a link card.
std::string TwoSpacer();
// The old editor's link card, its thumbnail an outside link's thumbnail wrapping picture Thumbnail.
std::string TwoLinkCard(std::string_view Url, std::string_view Title, std::string_view Summary, int Thumbnail);

}  // namespace tavrin::testsites::markup
