/*
 * Builds the HTML of post bodies as strings, in the forms of three editor generations, which the
 * One, Three and Two prefixes tell apart. The One builders share a frame from Component, except
 * formulas, and carry their JSON in attributes, escaped as a whole; the Three and Two builders
 * write their frames out themselves. Pictures and hosts appear as double-brace placeholders, which
 * have to be replaced before a client sees the page. Element ids come from one counter, so two
 * calls with the same arguments can give different text. Some arguments are inserted as ready
 * markup and others are escaped, so check the builder before passing text with special characters.
 */
#include "testsites/NaverNowMarkup.h"

#include "support/EscapeMarkup.h"

namespace tavrin::testsites::markup {

namespace {

constexpr std::string_view Zwsp = "\xE2\x80\x8B";

// Shared by Id and by the Three builders that number their elements themselves. It is never reset,
// so the numbers in a body depend on what was built earlier in the process; compare bodies without
// their ids.
int NextId = 0;

// The first call gives SE-1000 and the fixed tail, the next SE-1001. Only the number makes an id
// unique.
std::string Id() { return "SE-" + std::to_string(1000 + NextId++) + "-8c1f-11ed-a0e4-b3d1c2f0e9aa"; }

// Quotes Text as a JSON string by putting a backslash before each quote and backslash: a"b becomes
// "a\"b". Going byte by byte is fine for UTF-8, whose multi-byte characters hold neither of the
// two. Control characters pass through as they are, so Text must have no line breaks if the JSON
// is to stay valid.
std::string Json(std::string_view Text) {
  std::string out = "\"";
  for (char c : Text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Gives the address without a size, so callers append their own ?type=... right behind it. The
// number is not checked against the post's pictures.
std::string Picture(int N) { return "{{" + std::to_string(N) + "}}"; }

// Kind goes into two class names, the component's and the section's, and Layout likewise. All
// three arguments are inserted unescaped, so Inner must be finished markup with its elements
// closed. OneMap searches the result for the section class and the space after it; keep that order
// of classes when changing this.
std::string Component(std::string_view Kind, std::string_view Layout, const std::string& Inner) {
  return "<div class=\"se-component se-" + std::string(Kind) + " se-l-" + std::string(Layout) + " __se-component\" id=\"" +
         Id() + "\">\n<div class=\"se-component-content\">\n<div class=\"se-section se-section-" + std::string(Kind) +
         " se-l-" + std::string(Layout) + " se-section-align-center\">\n" + Inner + "\n</div>\n</div>\n</div>\n";
}

// Inner is inserted as markup, which lets a caller pass links or bold text but leaves escaping
// plain text to the caller. Two ids are used, one for the paragraph and one for its span; which of
// them gets the lower number is not fixed by the language.
std::string Paragraph(std::string_view Inner, std::string_view Align = "left") {
  // The editor ends every run of text with a zero-width space; an empty line holds only one.
  return "<!-- SE-TEXT { --><p class=\"se-text-paragraph se-text-paragraph-align-" + std::string(Align) +
         " \" style=\"\" id=\"" + Id() + "\"><span style=\"\" class=\"se-fs- se-ff-   \" id=\"" + Id() + "\">" +
         std::string(Inner) + std::string(Zwsp) + "</span></p><!-- } SE-TEXT -->";
}

// Extra is glued straight onto the class name, so it must begin with a space, as " se-quote" does.
// Without paragraphs the module is still written, but empty.
std::string TextModule(const std::vector<std::string>& Paragraphs, std::string_view Extra = {},
                       std::string_view Align = "left") {
  std::string inner = "<div class=\"se-module se-module-text" + std::string(Extra) + "\">";
  for (const auto& p : Paragraphs) inner += Paragraph(p, Align);
  return inner + "</div>";
}

std::string ImageLink(int N) {
  // The link data is the only place here that gives the picture without a size; the image element
  // below has a blurred copy in src and a 773 wide one in data-lazy-src. The sizes agree: 1080 by
  // 810 scaled to a width of 773 is 579.75 high, written as 580.
  const std::string linkData = "{\"id\" : \"" + Id() + "\", \"src\" : \"" + Picture(N) +
                               "\", \"originalWidth\" : \"1080\", \"originalHeight\" : \"810\", \"linkUse\" : \"false\", "
                               "\"link\" : \"\"}";
  // The JSON is full of double quotes and sits in a double-quoted attribute, so it is escaped as a
  // whole; unescaped, its first quote would end the attribute.
  return "<a href=\"#\" class=\"se-module-image-link __se_image_link __se_link\" style=\"\" onclick=\"return false;\" "
         "data-linktype=\"img\" data-linkdata=\"" + EscapeMarkup(linkData, MarkupQuotes) + "\">\n<img src=\"" + Picture(N) +
         "?type=w80_blur\" data-lazy-src=\"" + Picture(N) +
         "?type=w773\" data-width=\"773\" data-height=\"580\" alt=\"\" class=\"se-image-resource egjs-visible\" "
         "data-format=\"jpg\"/>\n</a>";
}

// Data must already be valid JSON, since it is placed unquoted after the data key. The finished
// object is escaped once here, so callers pass raw values through Json and must not escape them
// for markup first. OnlyV2 changes the attribute's name and nothing else. OneNaverVideo cuts this
// text apart by the attribute names and the closing of the script element.
std::string ModuleData(std::string_view Type, const std::string& Data, bool OnlyV2 = false) {
  return "<script type=\"text/data\" class=\"__se_module_data\" " + std::string(OnlyV2 ? "data-module-v2" : "data-module") +
         "=\"" +
         EscapeMarkup("{\"type\":\"" + std::string(Type) + "\", \"id\" :\"" + Id() + "\", \"data\" : " + Data + "}", MarkupQuotes) +
         "\"></script>";
}

// The JSON string escapes the editor uses for markup inside module data.
std::string JsonMarkup(std::string_view Html) {
  std::string out = "\"";
  for (char c : Html) {
    if (c == '<') out += "\\u003C";
    else if (c == '>') out += "\\u003E";
    else if (c == '&') out += "\\u0026";
    else if (c == '"' || c == '\\') out += std::string("\\") + c;
    else out += c;
  }
  return out + "\"";
}

// An outside link's thumbnail: the thumbnail host wrapping a sized copy of picture N.
std::string WrappedThumbnail(int N, std::string_view Size) {
  // The inner address is a query value of the outer one, so its quotes, question mark and equals
  // sign are percent-encoded as %22, %3F and %3D. The ampersand before the outer type is already
  // escaped for an attribute; callers insert the result as it is, and escaping it again would
  // spoil the address.
  return "{{@dthumb-phinf}}/?src=%22{{%" + std::to_string(N) + "}}%3Ftype%3Dw773%22&amp;type=" + std::string(Size);
}

}  // namespace

// An empty Align counts as left, so no paragraph gets a class name that breaks off after the
// hyphen.
std::string OneText(const std::vector<std::string>& Paragraphs, std::string_view Align) {
  return Component("text", "default", TextModule(Paragraphs, {}, Align.empty() ? "left" : Align));
}

// Each item is one full paragraph inside its list element, so it ends with the zero-width space
// too and may contain markup.
std::string OneList(const std::vector<std::string>& Items) {
  std::string inner = "<div class=\"se-module se-module-text\"><ul class=\"se-text-list se-text-list-type-bullet-disc\">";
  for (const auto& item : Items) inner += "<li class=\"se-text-list-item\">" + Paragraph(item) + "</li>";
  return Component("text", "default", inner + "</ul></div>");
}

// An empty caption leaves the caption module out altogether, unlike OneImageGroup. A caption that
// is given counts as markup, because Paragraph does not escape it.
std::string OneImage(int N, std::string_view Caption) {
  std::string inner = "<div class=\"se-module se-module-image\" style=\"\">\n" + ImageLink(N) + "\n</div>";
  if (!Caption.empty())
    inner += "<div class=\"se-module se-module-text se-image-caption\">" + Paragraph(Caption, "center") + "</div>";
  return Component("image", "default", inner);
}

// With no link around the image, both addresses carry a size. A reader that wants the original has
// to drop the type parameter itself.
std::string OneImageWithoutLinkData(int N) {
  return Component("image", "default",
                   "<div class=\"se-module se-module-image\" style=\"\">\n<img src=\"" + Picture(N) +
                       "?type=w80_blur\" data-lazy-src=\"" + Picture(N) +
                       "?type=w966\" alt=\"\" class=\"se-image-resource\"/>\n</div>");
}

// The width is a whole-number division: three pictures get 33% each and the last 1% is left over.
// An empty list never reaches the division and gives a strip without modules.
std::string OneImageStrip(const std::vector<int>& Pictures) {
  std::string inner;
  for (int n : Pictures)
    inner += "<div class=\"se-module se-module-image\" style=\"width:" + std::to_string(100 / Pictures.size()) +
             "%;\">" + ImageLink(n) + "</div>";
  return Component("imageStrip", "default", inner);
}

std::string OneImageGroup(const std::vector<int>& Pictures, std::string_view Caption) {
  std::string inner = "<div class=\"se-imageGroup-viewer\"><div class=\"se-imageGroup-container\">";
  for (int n : Pictures)
    inner += "<div class=\"se-imageGroup-item\"><div class=\"se-module se-module-image\">" + ImageLink(n) +
             "</div></div>";
  // The caption module is written even for an empty Caption; it then holds one paragraph with only
  // the zero-width space, which a reader should not take for text.
  inner += "</div></div><div class=\"se-module se-module-text se-image-caption\">" + Paragraph(Caption, "center") + "</div>";
  return Component("imageGroup", "slide", inner);
}

std::string OneSticker(int N) {
  // The address in the link data has a size here as well, unlike the one in ImageLink, so neither
  // place names the sticker's original.
  const std::string linkData = "{\"id\" : \"ogq_58c5\", \"src\" : \"" + Picture(N) +
                               "?type=pa50_50\", \"packCode\" : \"ogq_58c5\", \"seq\" : \"3\", \"width\" : \"185\", "
                               "\"height\" : \"160\"}";
  return Component("sticker", "default",
                   "<div class=\"se-module se-module-sticker\"><a href=\"#\" onclick=\"return false;\" "
                   "class=\"__se_sticker_link __se_link\" data-linktype=\"sticker\" data-linkdata=\"" +
                       EscapeMarkup(linkData, MarkupQuotes) + "\"><img src=\"" + Picture(N) +
                       "?type=pa50_50\" alt=\"\" class=\"se-sticker-image\"/></a></div>");
}

// Only the title varies. The video id, the key and the thumbnail are fixed, and the thumbnail is a
// full address instead of a placeholder, so it belongs to none of the post's pictures.
std::string OneVideo(std::string_view Title) {
  const std::string data = "{ \"videoType\" : \"player\", \"vid\" : \"0D1F3A9C5E7B\", \"inkey\" : \"V1284ab\", "
                           "\"thumbnail\" : \"https://phinf.pstatic.net/image.nmv/blog_2023_05_01/thumb.jpg\", "
                           "\"mediaMeta\" : {\"@ctype\" : \"mediaMeta\", \"title\" : " + Json(Title) +
                           ", \"tags\" : [], \"description\" : \"\"}, \"width\" : \"1920\", \"height\" : \"1080\"}";
  return Component("video", "default",
                   "<div class=\"se-module se-module-video\"><div class=\"se-video-placeholder\">"
                   "<img class=\"se-video-thumbnail\" src=\"https://phinf.pstatic.net/image.nmv/blog_2023_05_01/"
                   "thumb.jpg?type=w2\" alt=\"\"></div></div>\n" +
                       ModuleData("v2_video", data));
}

// The newer attribute is always there and carries Key. With an OlderKey the same element also gets
// the older attribute, so a reader that looks at only one of the two can be told by the key it
// uses. Vid and the keys go into the JSON unescaped and must have no quotes or backslashes.
std::string OneNaverVideo(std::string_view Vid, std::string_view Key, std::string_view Title, std::string_view OlderKey) {
  const auto data = [&](std::string_view WithKey) {
    return "{ \"videoType\" : \"player\", \"vid\" : \"" + std::string(Vid) + "\", \"inkey\" : \"" + std::string(WithKey) +
           "\", \"thumbnail\" : \"https://phinf.pstatic.net/image.nmv/blog_2024/" + std::string(Vid) +
           ".jpg\", \"originalWidth\" : \"1920\", \"originalHeight\" : \"1080\", \"mediaMeta\" : {\"@ctype\" : "
           "\"mediaMeta\", \"title\" : " + Json(Title) + "}, \"width\" : \"693\", \"height\" : \"390\"}";
  };
  std::string scripts = ModuleData("v2_video", data(Key), true);
  if (!OlderKey.empty()) {
    // One script with both forms, the older key in the older attribute.
    const std::string older = ModuleData("v2_video", data(OlderKey));
    // The search text ends in an equals sign, so it cannot match the newer attribute, where a
    // hyphen follows data-module. The cut runs up to the end of the opening tag and so keeps the
    // closing quote of the value; the added space separates it from the attribute it is put in
    // front of. The two values have different module ids, as each ModuleData call takes a new one.
    const size_t open = older.find("data-module=");
    scripts.insert(scripts.find("data-module-v2="), older.substr(open, older.find("></script>") - open) + " ");
  }
  return Component("video", "default",
                   "<div class=\"se-module se-module-video\"><div class=\"se-video-placeholder\"></div></div>\n" + scripts);
}

std::string LazyLoaderScript() {
  // The page's own scripts name the editors' classes: the text alone proves nothing.
  return "<script type=\"text/javascript\">\nwindow.addEventListener(\"load\", function () {\n  watchPictures(\".se-main-container, "
         ".__se_component_area\", { also: \"video._gifmp4 .se_doc_viewer #postViewArea .post-view .post_ct\" });\n});\n"
         "</script>\n";
}

namespace {

// Writes its frame by hand because the data script has to stand beside the content element, inside
// the component, whereas Component puts what it is given inside the section. The visible module is
// empty, so the formula can be read only from the script. Each line becomes its own block with the
// source between dollar signs, followed by a rendered part that is the same for any formula.
std::string FormulaModule(const std::vector<std::string>& Lines, int Picture, bool OnlyV2) {
  std::string viewer = "<div class=\"lama-viewer\" style=\"font-size: 15px;\"><div class=\"mq-math-mode-wrapper\">";
  for (const auto& line : Lines)
    viewer += "<div class=\"mq-math-mode\"><span class=\"mq-selectable\">$" + EscapeMarkup(line, MarkupText) +
              "$</span><span class=\"mq-root-block\"><var>x</var><span class=\"mq-binary-operator\">=</span>"
              "</span></div>";
  viewer += "</div></div>";
  // The lines were escaped as HTML text above, the viewer is escaped as JSON here, and ModuleData
  // escapes the whole for its attribute. A reader has to undo these in reverse: attribute, JSON,
  // HTML.
  std::string data = "{ \"fontSizeCode\" : \"fs15\", \"html\": " + JsonMarkup(viewer);
  // A negative number means no thumbnail; 0 is a valid picture. The parameter hides the function
  // of the same name, which is why the placeholder is spelled out.
  if (Picture >= 0)
    data += ", \"thumbnail\" : {\"@ctype\" : \"thumbnail\", \"src\" : \"{{" + std::to_string(Picture) + "}}\", \"width\" : 367, \"height\" : 60}";
  data += "}";
  return "<div class=\"se-component se-formula se-l-default\" id=\"" + Id() +
         "\">\n<div class=\"se-component-content\">\n<div class=\"se-section se-section-formula se-l-default "
         "se-section-align-\">\n<div class=\"se-module se-module-formula __se_formula\"></div>\n</div>\n</div>\n" +
         ModuleData("v2_formula", data, OnlyV2) + "\n</div>\n";
}

}  // namespace

std::string OneFormula(std::string_view Latex, int Picture, bool OnlyV2) {
  return FormulaModule({std::string(Latex)}, Picture, OnlyV2);
}

// Lines share one component and one data script, so two lines give two dollar-sign blocks in the
// same html value. The older attribute is used here in each case.
std::string OneFormulaOfLines(const std::vector<std::string>& Lines, int Picture) {
  return FormulaModule(Lines, Picture, false);
}

// The embedded frame has a fixed address that does not follow Url. Url itself appears only in the
// module data, as both originalUrl and inputUrl, so a reader that takes the frame's address gets a
// different link.
std::string OneOembed(std::string_view Url, std::string_view Title, bool OnlyV2) {
  const std::string data = "{\"html\" : " + Json("<iframe src=\"https://www.youtube.com/embed/abc\"></iframe>") +
                           ", \"originalUrl\" : " + Json(Url) + ", \"inputUrl\" : " + Json(Url) +
                           ", \"title\" : " + Json(Title) + ", \"providerName\" : \"YouTube\"}";
  // In this form the module has no frame at all, and the link can be found only in the newer
  // attribute.
  if (OnlyV2)  // the module as it stands before the page's scripts fill it
    return Component("oembed", "default", "<div class=\"se-module se-module-oembed se-is-progress\"></div>\n" +
                                               ModuleData("v2_oembed", data, true));
  return Component("oembed", "default",
                   "<div class=\"se-module se-module-oembed\"><iframe src=\"https://www.youtube.com/embed/abc\" "
                   "frameborder=\"0\" allowfullscreen></iframe></div>\n" +
                       ModuleData("v2_oembed", data));
}

// Thumbnail must be a real picture number, as no value leaves the image out. The site name shown
// on the card is fixed and not taken from Url.
std::string OneLinkCard(std::string_view Url, std::string_view Title, std::string_view Summary, int Thumbnail) {
  const std::string url = EscapeMarkup(Url, MarkupQuotes);
  // The two links use the escaped url, but the module data gets the raw Url: ModuleData escapes
  // its whole object, and an escaped address would be escaped twice there.
  return Component("oglink", "large_image",
                   "<div class=\"se-module se-module-oglink\">"
                   "<a href=\"" + url + "\" class=\"se-oglink-thumbnail\" target=\"_blank\"><img src=\"" +
                       Picture(Thumbnail) + "?type=ff500_300\" class=\"se-oglink-thumbnail-resource egjs-visible\" "
                       "alt=\"\"/></a>"
                       "<a href=\"" + url + "\" class=\"se-oglink-info\" target=\"_blank\">"
                       "<div class=\"se-oglink-info-container\"><strong class=\"se-oglink-title\">" + EscapeMarkup(Title, MarkupText) +
                       "</strong><p class=\"se-oglink-summary\">" + EscapeMarkup(Summary, MarkupText) +
                       "</p><p class=\"se-oglink-url\">news.example</p></div></a></div>\n" +
                       ModuleData("v2_oglink", "{ \"link\" : " + Json(Url) + ", \"isVideo\" : \"false\"}"));
}

// Source keeps its line breaks and indentation. The blanks and line breaks around the inner
// element belong to the page and not to the code, so a reader must take the text of the innermost
// element only.
std::string OneCode(std::string_view Source) {
  return Component("code", "code_stripe",
                   "<div class=\"se-module se-module-code se-fs-fs13\">\n        <div class=\"se-code-source\">\n"
                   "            <div class=\"__se_code_view language-javascript\">" + EscapeMarkup(Source, MarkupText) +
                       "</div>\n        </div>\n    </div>");
}

// Both texts count as markup and are not escaped. An empty Cite still gives a cite module whose
// paragraph holds just the zero-width space.
std::string OneQuotation(std::string_view Quote, std::string_view Cite) {
  return Component("quotation", "quotation_line",
                   "<blockquote class=\"se-quotation-container\">" + TextModule({std::string(Quote)}, " se-quote") +
                       TextModule({std::string(Cite)}, " se-cite") + "</blockquote>");
}

std::string OneLine() {
  return Component("horizontalLine", "default",
                   "<div class=\"se-module se-module-horizontalLine\"><hr class=\"se-hr\"/></div>");
}

// Built like OneText with one left-aligned paragraph; only the component's kind tells a reader
// that it is a heading.
std::string OneSectionTitle(std::string_view Title) {
  return Component("sectionTitle", "default", TextModule({std::string(Title)}));
}

// Cells are text modules and may contain markup. Widths are worked out per row in whole numbers,
// so three cells get 33% each, and rows may differ in length. An empty row gives a row element
// without cells and never divides by zero.
std::string OneTable(const std::vector<std::vector<std::string>>& Rows) {
  std::string inner = "<div class=\"se-table-container\"><table class=\"se-table-content\" style=\"width:100%\"><tbody>";
  for (const auto& row : Rows) {
    inner += "<tr class=\"se-tr\">";
    for (const auto& cell : row)
      inner += "<td class=\"se-cell\" colspan=\"1\" rowspan=\"1\" style=\"width:" + std::to_string(100 / row.size()) +
               "%;\">" + TextModule({cell}) + "</td>";
    inner += "</tr>";
  }
  return Component("table", "default", inner + "</tbody></table></div>");
}

// Name and Extension stand in separate elements with nothing between them, so a dot appears only
// if one of the arguments has it. The icon is the PDF one whatever the extension.
std::string OneFile(std::string_view Name, std::string_view Extension, std::string_view Url) {
  return Component("file", "default",
                   "<div class=\"se-module se-module-file\"><div class=\"se-file-icon se-file-icon-pdf\"></div>"
                   "<div class=\"se-file-name-container\"><span class=\"se-file-name\">" + EscapeMarkup(Name, MarkupText) +
                       "</span><span class=\"se-file-extension\">" + EscapeMarkup(Extension, MarkupText) + "</span></div>"
                       "<a href=\"" + EscapeMarkup(Url, MarkupQuotes) + "\" class=\"se-file-save-button __se_link\" data-linktype=\"file\">"
                       "<span class=\"se-blind\">내 PC 저장</span></a></div>");
}

// One static map image comes first, then a text module for each place. The coordinates are the
// same for all places, so only id, name and address tell them apart. An empty list gives the
// single-place layout with the image alone.
std::string OneMap(const std::vector<Place>& Places) {
  const bool multiple = Places.size() > 1;
  std::string inner = "<div class=\"se-module se-module-map-image\"><img src=\"https://simg.pstatic.net/static.map/v2/"
                      "map/staticmap.bin?w=700&amp;h=315\" class=\"se-map-image\" alt=\"\"></div>";
  for (size_t i = 0; i < Places.size(); ++i) {
    const Place& place = Places[i];
    const std::string linkData = "{\"placeId\" : " + Json(place.PlaceId) + ", \"name\" : " + Json(place.Name) +
                                 ", \"address\" : " + Json(place.Address) +
                                 ", \"latitude\" : \"37.5546788\", \"longitude\" : \"126.9706069\", \"tel\" : \"\"}";
    // Spot numbers start at 1 and appear only when there are several places: two places get spot-1
    // and spot-2, a single one gets no number.
    inner += "<div class=\"se-module se-module-map-text" +
             (multiple ? " se-module-map-text-spot-" + std::to_string(i + 1) : std::string()) +
             "\"><a href=\"#\" class=\"se-map-info __se_link\" data-linktype=\"map\" data-linkdata=\"" +
             EscapeMarkup(linkData, MarkupQuotes) + "\"><strong class=\"se-map-title\">" + EscapeMarkup(place.Name, MarkupText) +
             "</strong><p class=\"se-map-address\">" + EscapeMarkup(place.Address, MarkupText) + "</p></a></div>";
  }
  if (!multiple) return Component("placesMap", "default", inner);
  // The several-places layout names its section differently.
  std::string component = Component("placesMap", "default", inner);
  // The trailing space ties the match to the section's class as Component writes it, with the
  // layout class behind it. That class comes before the inner markup, so the first match is the
  // right one whatever the places are called. If Component stopped writing it this way, the search
  // would fail and replace would throw.
  const std::string section = "se-section-placesMap ";
  component.replace(component.find(section), section.size(), "se-section-placesMap se-section-placesMap-multiple ");
  return component;
}

// Stands for a component of a kind that has no builder of its own. Kind becomes part of several
// class names unescaped, so it must be a plain name without blanks or quotes; Text is escaped.
std::string OneOther(std::string_view Kind, std::string_view Text) {
  return Component(Kind, "default",
                   "<div class=\"se-module se-module-" + std::string(Kind) + "\"><span class=\"se-" + std::string(Kind) +
                       "-text\">" + EscapeMarkup(Text, MarkupText) + "</span></div>");
}

// The paragraphs are in the page but hidden by a style, so a reader that skips hidden elements
// loses them. Summary is escaped, while the paragraphs count as markup.
std::string OneFolded(std::string_view Summary, const std::vector<std::string>& Paragraphs) {
  std::string inner = "<div class=\"se-module se-module-text se-fold\"><button type=\"button\" class=\"se-fold-button\">" +
                      EscapeMarkup(Summary, MarkupText) + "</button><div class=\"se-fold-content\" style=\"display:none\">";
  for (const auto& p : Paragraphs) inner += Paragraph(p);
  return Component("text", "default", inner + "</div></div>");
}

// Paragraphs are inserted as markup, here without ids and without the zero-width space that
// Paragraph adds. Align is used as given; an empty one is not turned into left as in OneText.
std::string ThreeText(const std::vector<std::string>& Paragraphs, std::string_view Align) {
  std::string inner;
  for (const auto& p : Paragraphs) inner += "<p class=\"se_textarea\">" + p + "</p>";
  return "<div class=\"se_component se_paragraph default\"><div class=\"se_sectionArea\"><div class=\"se_editArea\">"
         "<div class=\"se_viewArea se_ff_nanumgothic se_fs_T3 se_align-" + std::string(Align) + "\"><div class=\"se_editView\">"
         "<div class=\"se_textView\">" + inner + "</div></div></div></div></div></div>\n";
}

std::string ThreeImage(int N) {
  // This JSON goes unescaped into a single-quoted attribute, so its double quotes may stay, but an
  // apostrophe inside it would end the attribute. As in ImageLink, it alone gives the address
  // without a size.
  const std::string linkData = "{\"imgId\" : \"SEDOC-" + std::to_string(NextId++) + "_image_0_img\", \"src\" : \"" +
                               Picture(N) + "\", \"linkUse\" : \"false\", \"link\" : \"\"}";
  return "<div class=\"se_component se_image default\"><div class=\"se_sectionArea se_align-center\">"
         "<div class=\"se_editArea\"><div class=\"se_viewArea\"><a href=\"#\" onclick=\"return false;\" "
         "class=\"se_mediaArea __se_image_link __se_link\" data-linktype=\"img\" data-linkdata='" + linkData +
         "'>\n<img class=\"se_mediaImage __se_img_el\" src=\"" + Picture(N) + "?type=w80_blur\" data-lazy-src=\"" +
         Picture(N) + "?type=w800\" data-width=\"966\" alt=\"\">\n</a></div></div></div></div>\n";
}

std::string ThreeVideo(std::string_view VideoId, std::string_view Caption) {
  // Kept in a variable because it is needed three times: on the media element, as the module's id
  // and as baseElId. Calling the counter at each place would break the link between the script and
  // its element.
  const std::string id = "SEDOC-" + std::to_string(NextId++) + "_video_0";
  return "<div class=\"se_component se_video default\"><div class=\"se_sectionArea se_align-justify\"><div "
         "class=\"se_editArea\"><div class=\"se_viewArea\"><div id=\"" + id + "\" class=\"se_mediaArea\">"
         "<div class=\"__se_video_frame is_invisible\"><!-- --><iframe data-attach-video width=\"320\" height=\"189\" "
         "src=\"https://www.youtube.com/embed/" + std::string(VideoId) + "?wmode=transparent\" frameborder=\"0\" "
         "allowfullscreen=\"\"></iframe><!-- --></div></div>\n<div class=\"se_editView se_mediaCaption\">\n"
         "<span class=\"se_textarea\">" + EscapeMarkup(Caption, MarkupText) + "</span>\n</div></div></div></div></div>\n"
         "<script type=\"text/data\" class=\"__se_module_data\" data-module='{\"type\":\"v1_video\", \"id\" :\"" + id +
         "\", \"data\" : { \"baseElId\" : \"" + id + "\", \"videoType\" : \"iframe\" }}'></script>\n";
}

// Unlike in ThreeVideo the frame element is empty, so the video is known only from the script,
// where videoType is player instead of iframe. Vid and Key go unescaped into JSON in a
// single-quoted attribute and must contain no quotes or backslashes.
std::string ThreeNaverVideo(std::string_view Vid, std::string_view Key, std::string_view Caption) {
  const std::string id = "SEDOC-" + std::to_string(NextId++) + "_video_0";
  return "<div class=\"se_component se_video default\"><div class=\"se_sectionArea se_align-justify\"><div "
         "class=\"se_editArea\"><div class=\"se_viewArea\"><div id=\"" + id + "\" class=\"se_mediaArea\">"
         "<div class=\"__se_video_frame\"></div></div>\n<div class=\"se_editView se_mediaCaption\">\n"
         "<span class=\"se_textarea\">" + EscapeMarkup(Caption, MarkupText) + "</span>\n</div></div></div></div></div>\n"
         "<script type=\"text/data\" class=\"__se_module_data\" data-module='{\"type\":\"v1_video\", \"id\" :\"" + id +
         "\", \"data\" : { \"baseElId\" : \"" + id + "\", \"videoType\" : \"player\", \"vid\" : \"" + std::string(Vid) +
         "\", \"inkey\" : \"" + std::string(Key) + "\" }}'></script>\n";
}

// There is no module data in this form: the id and the key are query parameters of the frame's
// address, with the ampersands escaped for the attribute. Neither value is encoded, so both must
// be plain characters that a query can hold.
std::string TwoNaverVideo(std::string_view Vid, std::string_view OutKey, std::string_view Title) {
  return "<p><span class=\"_naverVideo\"><iframe width=\"500\" height=\"281\" title=\"" + EscapeMarkup(Title, MarkupQuotes) +
         "\" src=\"https://serviceapi.rmcnmv.naver.com/flash/outKeyPlayer.nhn?vid=" + std::string(Vid) + "&amp;outKey=" +
         std::string(OutKey) + "&amp;controlBarMovable=true&amp;jsCallable=true&amp;isAutoPlay=false\" frameborder=\"no\" "
         "allowfullscreen></iframe></span></p>";
}

// The link data takes the escaped url, since nothing escapes this JSON afterwards as ModuleData
// does for OneLinkCard. The thumbnail is wrapped by another host, so a reader finds the picture's
// own address only inside the query.
std::string ThreeLinkCard(std::string_view Url, std::string_view Title, std::string_view Summary, int Thumbnail) {
  const std::string url = EscapeMarkup(Url, MarkupQuotes);
  return "<div class=\"se_component se_oglink og_bSize \"><div class=\"se_sectionArea se_align-center\"><div "
         "class=\"se_editArea\"><div class=\"se_viewArea se_og_wrap\">\n<a class=\"se_og_box  __se_link\" href=\"" + url +
         "\" target=\"_blank\" data-linktype=\"link\" data-linkdata='{\"link\" : \"" + url + "\"}'>\n"
         "<div class=\"se_og_thumb\"><img src=\"" + WrappedThumbnail(Thumbnail, "ff500_300") + "\" alt=\"\"></div>\n"
         "<div class=\"se_og_txt\"><div class=\"se_og_tit\">" + EscapeMarkup(Title, MarkupText) +
         "</div>\n<div class=\"se_og_desc\">" + EscapeMarkup(Summary, MarkupText) +
         "</div>\n<div class=\"se_og_cp\">link.example</div></div>\n</a></div></div></div></div>\n";
}

// There is no image element, only a span whose address breaks off after ?type=. A reader has to
// add a size or cut the query off.
std::string TwoLazyPicture(int N) {
  return "<span class=\"_img _inl fx\" thumburl=\"" + Picture(N) + "?type=\"></span>";
}

// One picture under two sized addresses, a video in src and a still-sized copy in data-gif-url.
// Both name picture N, so a reader must not count it twice.
std::string TwoGifVideo(int N) {
  return "<video class=\"fx _postImage _gifmp4\" src=\"" + Picture(N) + "?type=mp4w800\" data-gif-url=\"" + Picture(N) +
         "?type=w210\" loop muted playsinline></video>";
}

// A fixed image of the site's layout without a placeholder; a reader that collects every image
// must leave it out of the post's pictures.
std::string TwoSpacer() {
  return "<div align=\"left\"><img src=\"https://ssl.pstatic.net/static/blog/blank.gif\" class=\"m20\" alt=\"\"></div>";
}

// Thumbnail and text are two links to the same address, so a reader that gathers links one by one
// meets the card twice. The card has no data script; everything about it is in the visible markup.
std::string TwoLinkCard(std::string_view Url, std::string_view Title, std::string_view Summary, int Thumbnail) {
  const std::string url = EscapeMarkup(Url, MarkupQuotes);
  return "<div class=\"og _oglink\"><div class=\"box\"><div class=\"thumb b_size\"><a href=\"" + url +
         "\" target=\"_blank\"><img src=\"" + WrappedThumbnail(Thumbnail, "f560_336") +
         "\"></a></div><div class=\"txt\"><a href=\"" + url + "\" target=\"_blank\"><div class=\"txt_align\"><div "
         "class=\"ell tit\">" + EscapeMarkup(Title, MarkupText) + "</div><div class=\"ell dsc\">" +
         EscapeMarkup(Summary, MarkupText) + "</div><div class=\"ell cp\">link.example</div></div></a></div></div></div>";
}

// Quote is escaped here, whereas OneQuotation takes markup, so the same argument with a tag in it
// gives different results in the two. This form has no place for a source.
std::string ThreeQuotation(std::string_view Quote) {
  return "<div class=\"se_component se_quotation default\"><div class=\"se_sectionArea\"><blockquote class=\"se_quote\">"
         "<div class=\"se_textView\"><p class=\"se_textarea\">" + EscapeMarkup(Quote, MarkupText) + "</p></div></blockquote></div></div>\n";
}

}  // namespace tavrin::testsites::markup
