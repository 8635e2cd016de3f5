// SmartEditor 3's components turned into clean HTML.
#include "sources/navernow/SmartEditor3.h"

#include <gtest/gtest.h>

#include "tests/helpers/EditorMarkup.h"

namespace tavrin {
namespace {

using namespace test;

// The whole output string is compared, so attribute order, entity spelling and the lack of white
// space between blocks count as much as the text. The first picture takes its address from the src
// in the link data. The second has no link data, so its address comes from the img element without
// the size parameter: b.png?type=w966 is written as b.png.
TEST(SmartEditor3, BlocksOfEditor3) {
  // In the video cases, /embed/ONg-_1?wmode=transparent loses its query, leaves the id ONg-_1 and
  // becomes watch?v=ONg-_1. The link text is the caption, or without one the frame's title
  // attribute, or failing both a fixed word. In the card's title, a less-than sign before a Korean
  // letter opens no tag in HTML, so it arrives as text and must be escaped on the way out.
  const TMarkupCase cases[] = {
      {"a picture is the original its link data names, in a paragraph centred as the editor shows it",
       R"~(<div class="se_component se_image"><div class="se_viewArea"><a href="#" class="se_mediaArea __se_image_link __se_link" data-linkdata='{"imgId":"i","src":"https://mblogthumb-phinf.pstatic.net/o/a.jpg","linkUse":"false"}'><img class="se_mediaImage" src="https://mblogthumb-phinf.pstatic.net/o/a.jpg?type=w80_blur" data-lazy-src="https://mblogthumb-phinf.pstatic.net/o/a.jpg?type=w800"></a></div></div><div class="se_component se_image"><img class="se_mediaImage" src="https://postfiles.pstatic.net/b.png?type=w80_blur" data-lazy-src="https://postfiles.pstatic.net/b.png?type=w966"></div>)~",
       R"~(<p style="text-align:center"><img src="https://mblogthumb-phinf.pstatic.net/o/a.jpg"></p><p style="text-align:center"><img src="https://postfiles.pstatic.net/b.png"></p>)~"},
      {"a YouTube video: its watch address, its caption as its title",
       R"~(<div class="se_component se_video"><div class="se_mediaArea"><div class="__se_video_frame is_invisible"><iframe src="https://www.youtube.com/embed/ONg-_1?wmode=transparent"></iframe></div></div><div class="se_editView se_mediaCaption"><span class="se_textarea">노래 / 제목</span></div></div>)~",
       R"~(<p><a href="https://www.youtube.com/watch?v=ONg-_1">[동영상] 노래 / 제목</a></p>)~"},
      {"another player without a caption keeps its own address",
       R"~(<div class="se_component se_video"><iframe src="https://tv.example/p/9" title="다른 영상"></iframe></div>)~",
       R"~(<p><a href="https://tv.example/p/9">[동영상] 다른 영상</a></p>)~"},
      {"a video without a frame links to the post",
       R"~(<div class="se_component se_video"><div class="se_mediaArea"></div></div>)~",
       R"~(<p><a href="https://blog.naver.com/me/100">[동영상] 동영상</a></p>)~"},
      {"a link card: its thumbnail, title as the link, summary and host line below",
       R"~(<div class="se_component se_oglink"><a class="se_og_box __se_link" href="https://blog.example/p?a=1&amp;b=2"><div class="se_og_thumb"><img src="https://dthumb-phinf.pstatic.net/?src=x"></div><div class="se_og_txt"><div class="se_og_tit">카드 <제목></div><div class="se_og_desc">요약...</div><div class="se_og_cp">blog.example</div></div></a></div>)~",
       R"~(<p><img src="https://dthumb-phinf.pstatic.net/?src=x"><br><a href="https://blog.example/p?a=1&amp;b=2"><b>카드 &lt;제목&gt;</b></a><br>요약...<br>blog.example</p>)~"},
      {"the title's cover picture is the first picture",
       R"~(<div class="se_component_wrap"><div class="se_component se_documentTitle"><div class="se_background"><img class="se_background_img" src="https://mblogthumb-phinf.pstatic.net/c.jpg?type=w800"></div><h3 class="se_textarea">제목</h3></div></div><div class="se_component_wrap sect_dsc"><div class="se_component se_paragraph"><p class="se_textarea">본문</p></div></div>)~",
       R"~(<p><img src="https://mblogthumb-phinf.pstatic.net/c.jpg"></p><p>본문</p>)~"},
  };
  // A failed expectation does not end the loop, so one run reports every differing case, and the
  // label says which.
  for (const auto& c : cases) EXPECT_EQ(Editor3Html(c.Markup), c.Want) << c.Label;
}

// Alignment is inherited from the box class and can be overridden closer to the text: the first
// paragraph takes center from its box, the second keeps the right of its own style. Left is
// written as no style at all. Table cells stand outside this inheritance, so cell b gets no
// alignment although its box says center.
TEST(SmartEditor3, TextKeepsTheLookItsBoxesGive) {
  // The colour's parts are decimal despite their leading zeros: rgb(241,047,034) is f1, 2f, 22 in
  // hex, where reading 047 as octal would give 27. Black loses its span but keeps its text, so the
  // word after the red one stands bare in the paragraph. A style with an empty value, as in the
  // first cell's background-color, adds nothing to the output.
  const TMarkupCase cases[] = {
      {"a text block's alignment holds for its paragraphs; a span's colour stays, black goes",
       R"~(<div class="se_component se_paragraph"><div class="se_sectionArea"><div class="se_viewArea se_fs_T3 se_align-center"><div class="se_textView">)~"
       R"~(<p class="se_textarea">가운데 <span style="color:rgb(241,047,034);" class="se_fs_T2 ">빨강</span><span style="color:rgb(000,000,000);">검정</span></p><p class="se_textarea" style="text-align:right">오른쪽</p></div></div></div></div>)~",
       R"~(<p style="text-align:center">가운데 <span style="color:#f12f22">빨강</span>검정</p><p style="text-align:right">오른쪽</p>)~"},
      {"a centred section title",
       R"~(<div class="se_component se_sectionTitle"><div class="se_sectionArea se_align-center"><div class="se_viewArea se_fs_H2"><h5 class="se_textarea">소제목</h5></div></div></div>)~",
       R"~(<h3 style="text-align:center">소제목</h3>)~"},
      {"a picture set left; a table's cells say their own alignment, not the box's",
       R"~(<div class="se_component se_image"><div class="se_sectionArea se_align-left"><img class="se_mediaImage" src="https://postfiles.pstatic.net/l.png?type=w80_blur"></div></div>)~"
       R"~(<div class="se_component se_table"><div class="se_sectionArea se_align-center"><table><tr><td class="se_cell se_align-right" style="background-color:;"><p>a</p></td><td class="se_cell"><p>b</p></td></tr></table></div></div>)~",
       R"~(<p><img src="https://postfiles.pstatic.net/l.png"></p><table border="1"><tbody><tr><td style="text-align:right"><p>a</p></td><td><p>b</p></td></tr></tbody></table>)~"},
  };
  for (const auto& c : cases) EXPECT_EQ(Editor3Html(c.Markup), c.Want) << c.Label;
}

}  // namespace
}  // namespace tavrin
