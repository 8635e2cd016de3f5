// SmartEditor ONE's components turned into clean HTML, on small pieces that
// show each rule; whole pages of the stand-in are in the end-to-end tests.
#include "sources/navernow/SmartEditorOne.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/helpers/EditorMarkup.h"

namespace tavrin {
namespace {

using namespace test;

// A picture's address is taken from the link data when that parses, and otherwise from the img
// itself. On the picture host the query goes, so b.png?type=w80_blur becomes b.png. Stickers are
// the exception: they keep ?type=pa50_50, and their paragraph is not centred as a picture's is. An
// address that starts with two slashes gets https. With no address at all the component yields
// nothing, not even an empty paragraph, and the text after it follows directly.
TEST(SmartEditorOne, PicturesAreTheirOriginalsNeverThePlaceholder) {
  // The raw strings need the ~ in their delimiters: the script row holds a closing parenthesis
  // right before a quote, which would end a plain raw string early. Link data comes in two
  // spellings, with its quotes as character references and with bare quotes inside a single-quoted
  // attribute, and both must reach the JSON reader as the same text. A javascript link costs the
  // picture its link but not its place, and an ampersand in a kept link is escaped again on
  // output.
  const TMarkupCase cases[] = {
      {"placeholder only",
       R"~(<div class="se-component se-image"><img src="https://postfiles.pstatic.net/a/b.png?type=w80_blur" class="se-image-resource"></div>)~",
       R"~(<p style="text-align:center"><img src="https://postfiles.pstatic.net/a/b.png"></p>)~"},
      {"link data wins over the img",
       R"~(<div class="se-component se-image"><a class="se-module-image-link" data-linkdata="{&quot;src&quot; : &quot;https://postfiles.pstatic.net/o/x.jpg&quot;}"><img src="https://postfiles.pstatic.net/other.jpg?type=w80_blur" class="se-image-resource"></a></div>)~",
       R"~(<p style="text-align:center"><img src="https://postfiles.pstatic.net/o/x.jpg"></p>)~"},
      {"broken link data falls back to the lazy copy's original",
       R"~(<div class="se-component se-image"><a class="se-module-image-link" data-linkdata="{src:"><img src="https://postfiles.pstatic.net/p.gif?type=w80_blur" data-lazy-src="https://postfiles.pstatic.net/p.gif?type=w773" class="se-image-resource"></a></div>)~",
       R"~(<p style="text-align:center"><img src="https://postfiles.pstatic.net/p.gif"></p>)~"},
      {"a linked picture keeps its link",
       R"~(<div class="se-component se-image"><a class="se-module-image-link" data-linkdata='{"src":"https://postfiles.pstatic.net/l.png","linkUse":"true","link":"https://shop.example/?a=1&b=2"}'></a></div>)~",
       R"~(<p style="text-align:center"><a href="https://shop.example/?a=1&amp;b=2"><img src="https://postfiles.pstatic.net/l.png"></a></p>)~"},
      {"a linked picture never links to script",
       R"~(<div class="se-component se-image"><a class="se-module-image-link" data-linkdata='{"src":"https://postfiles.pstatic.net/l.png","linkUse":"true","link":"javascript:alert(1)"}'></a></div>)~",
       R"~(<p style="text-align:center"><img src="https://postfiles.pstatic.net/l.png"></p>)~"},
      {"a sticker keeps its small size",
       R"~(<div class="se-component se-sticker"><img src="https://storep-phinf.pstatic.net/s/1.png?type=pa50_50" class="se-sticker-image"></div>)~",
       R"~(<p><img src="https://storep-phinf.pstatic.net/s/1.png?type=pa50_50"></p>)~"},
      {"a protocol-relative address",
       R"~(<div class="se-component se-image"><img src="//postfiles.pstatic.net/r.png?type=w2" class="se-image-resource"></div>)~",
       R"~(<p style="text-align:center"><img src="https://postfiles.pstatic.net/r.png"></p>)~"},
      {"a picture without any address is dropped",
       R"~(<div class="se-component se-image"><img class="se-image-resource"></div><div class="se-component se-text"><p>x</p></div>)~",
       R"~(<p>x</p>)~"},
  };
  // EXPECT rather than ASSERT, so a wrong row does not hide the ones after it; the label tells
  // which row failed.
  for (const auto& c : cases) EXPECT_EQ(EditorOneHtml(c.Markup), c.Want) << c.Label;
}

// Looks are read from class names and inline styles, and only what differs from the defaults is
// written. In the first row se-fs-fs19 becomes 19px while the black beside it is left out;
// se-fs-fs15 gives no size while the red and the highlight stay. A span left with no style of its
// own vanishes and its content stays, as the underlined word shows. An alignment class that ends
// without a name gives a plain paragraph.
TEST(SmartEditorOne, TextAndPicturesKeepTheirLook) {
  // A size must be digits to the end and within a sensible range: fs999 fails the range and fs13x
  // the digits, so both spans go and their letters join as xy. For pictures the unmarked case is
  // centred, so a left one has to be written as a paragraph without a style and a right one with
  // its own. A caption becomes a second paragraph after the picture and takes its alignment from
  // its own class, not from the picture.
  const TMarkupCase cases[] = {
      {"paragraphs' alignment, size classes in pixels, colour and highlight; black and size 15 are the defaults",
       R"~(<div class="se-component se-text"><p class="se-text-paragraph se-text-paragraph-align-center"><span class="se-fs-fs19 se-ff-" style="color:#000000;">큰</span><span class="se-fs-fs15 se-ff-" style="color:#ff0000;background-color:#fff8b2">기본</span></p>)~"
       R"~(<p class="se-text-paragraph se-text-paragraph-align-right"><span class="se-fs- se-ff-"><u>밑줄</u></span></p><p class="se-text-paragraph se-text-paragraph-align-justify">양쪽</p><p class="se-text-paragraph se-text-paragraph-align- ">그냥</p></div>)~",
       R"~(<p style="text-align:center"><span style="font-size:19px">큰</span><span style="color:#ff0000;background-color:#fff8b2">기본</span></p><p style="text-align:right"><u>밑줄</u></p><p style="text-align:justify">양쪽</p><p>그냥</p>)~"},
      {"a size class that names no sane size", R"~(<div class="se-component se-text"><p><span class="se-fs-fs999">x</span><span class="se-fs-fs13x">y</span></p></div>)~",
       "<p>xy</p>"},
      {"a picture set left or right",
       R"~(<div class="se-component se-image"><div class="se-section se-section-image se-section-align-left"><img src="https://postfiles.pstatic.net/l.png?type=w80_blur" class="se-image-resource"></div></div>)~"
       R"~(<div class="se-component se-image"><div class="se-section se-section-image se-section-align-right"><img src="https://postfiles.pstatic.net/r.png?type=w80_blur" class="se-image-resource"></div></div>)~",
       R"~(<p><img src="https://postfiles.pstatic.net/l.png"></p><p style="text-align:right"><img src="https://postfiles.pstatic.net/r.png"></p>)~"},
      {"a picture's caption keeps the alignment its paragraph names",
       R"~(<div class="se-component se-image"><img src="https://postfiles.pstatic.net/c.png" class="se-image-resource"><div class="se-module se-module-text se-caption"><p class="se-text-paragraph se-text-paragraph-align-center">바다</p></div></div>)~",
       R"~(<p style="text-align:center"><img src="https://postfiles.pstatic.net/c.png"></p><p style="text-align:center">바다</p>)~"},
      {"a centred section title",
       R"~(<div class="se-component se-sectionTitle"><div class="se-module"><p class="se-text-paragraph se-text-paragraph-align-center"><span>소제목</span></p></div></div>)~",
       R"~(<h3 style="text-align:center">소제목</h3>)~"},
  };
  for (const auto& c : cases) EXPECT_EQ(EditorOneHtml(c.Markup), c.Want) << c.Label;
}

// A card becomes one paragraph in a fixed order: thumbnail, linked bold title, summary, host. Line
// breaks stand only between parts that exist, so a card with no usable thumbnail starts at its
// title without a break. The thumbnail comes from the shown img or, when the card has none, from
// the module data.
TEST(SmartEditorOne, ALinkCardKeepsItsThumbnailAndHost) {
  // The thumbnail host carries the real address quoted and percent-encoded in its src parameter.
  // When that address is on the blog's own picture host it is unwrapped and then loses its query
  // too, giving a.jpg. When it points elsewhere, as img.example does, the thumbnail host's address
  // stays and only the type parameter is cut, together with the ampersand before it. The module
  // data writes its equals signs as character references, so the attribute has to be decoded
  // before the address is taken apart.
  const TMarkupCase cases[] = {
      {"the thumbnail the card shows, the original of a site picture",
       R"~(<div class="se-component se-oglink"><a href="https://n.example/1" class="se-oglink-thumbnail"><img src="https://dthumb-phinf.pstatic.net/?src=%22https%3A%2F%2Fpostfiles.pstatic.net%2Fa.jpg%3Ftype%3Dw2%22&amp;type=ff500_300" class="se-oglink-thumbnail-resource"></a>)~"
       R"~(<a href="https://n.example/1" class="se-oglink-info"><strong class="se-oglink-title">제목</strong><p class="se-oglink-summary">요약</p><p class="se-oglink-url">n.example</p></a></div>)~",
       R"~(<p><img src="https://postfiles.pstatic.net/a.jpg"><br><a href="https://n.example/1"><b>제목</b></a><br>요약<br>n.example</p>)~"},
      {"a card laid out as text: its data names the thumbnail, kept at the thumbnail host's address",
       R"~(<div class="se-component se-oglink"><a href="https://n.example/2" class="se-oglink-info"><strong class="se-oglink-title">글</strong><p class="se-oglink-url">n.example</p></a>)~"
       R"~(<script type="text/data" class="__se_module_data" data-module='{"type":"v2_oglink","data":{"link":"https://n.example/2","thumbnail":"https://dthumb-phinf.pstatic.net/?src&#x3D;%22https%3A%2F%2Fimg.example%2Fo.png%22&amp;type&#x3D;ff120"}}'></script></div>)~",
       R"~(<p><img src="https://dthumb-phinf.pstatic.net/?src=%22https%3A%2F%2Fimg.example%2Fo.png%22"><br><a href="https://n.example/2"><b>글</b></a><br>n.example</p>)~"},
      {"a thumbnail that is no http picture is left out",
       R"~(<div class="se-component se-oglink"><a href="https://n.example/3" class="se-oglink-info"><strong class="se-oglink-title">셋</strong></a>)~"
       R"~(<script type="text/data" class="__se_module_data" data-module='{"type":"v2_oglink","data":{"thumbnail":"javascript:alert(1)"}}'></script></div>)~",
       R"~(<p><a href="https://n.example/3"><b>셋</b></a></p>)~"},
  };
  for (const auto& c : cases) EXPECT_EQ(EditorOneHtml(c.Markup), c.Want) << c.Label;
}

// Inside list items and section titles paragraphs cannot stay paragraphs, so each further one
// becomes a line break: two paragraphs in one item give one item of two lines, and two in a title
// give one heading.
TEST(SmartEditorOne, BlocksOfEditorOne) {
  // The video row's markup holds no address, so the link me/100 has to come from the context the
  // helper supplies; the missing title falls back to the general word for a video, which is why
  // that word appears twice. An unknown component loses its boxes, but its picture is still
  // cleaned like any other and drops ?type=w1. The title component yields nothing, since it is not
  // part of the body.
  const TMarkupCase cases[] = {
      {"list items without their paragraphs",
       R"~(<div class="se-component se-text"><ul class="se-text-list"><li><p class="se-text-paragraph"><span>하나</span></p><p>이어서</p></li></ul></div>)~",
       "<ul><li>하나<br>이어서</li></ul>"},
      {"a section title is one heading",
       R"~(<div class="se-component se-sectionTitle"><div class="se-module"><p><span>첫</span></p><p>둘</p></div></div>)~",
       "<h3>첫<br>둘</h3>"},
      {"a video without module data is a link to the post",
       R"~(<div class="se-component se-video"><div class="se-module-video"></div></div>)~",
       R"~(<p><a href="https://blog.naver.com/me/100">[동영상] 동영상</a></p>)~"},
      {"a link card without summary",
       R"~(<div class="se-component se-oglink"><a href="https://n.example/1" class="se-oglink-info"><strong class="se-oglink-title">제목</strong></a></div>)~",
       R"~(<p><a href="https://n.example/1"><b>제목</b></a></p>)~"},
      {"a kind this reader does not know keeps its text and pictures",
       R"~(<div class="se-component se-poll"><div>투표 <img src="https://postfiles.pstatic.net/v.png?type=w1"></div></div>)~",
       R"~(<p>투표 <img src="https://postfiles.pstatic.net/v.png"></p>)~"},
      {"the header block is not the body",
       R"~(<div class="se-component se-documentTitle"><div class="se-title-text">제목</div></div><div class="se-component se-text"><p>본문</p></div>)~",
       "<p>본문</p>"},
  };
  for (const auto& c : cases) EXPECT_EQ(EditorOneHtml(c.Markup), c.Want) << c.Label;
}

// Three of the four opened boxes are closed before Script, so the script stands beside the content
// box but still inside the component, which the last closing tag ends. An empty Script gives a
// formula without module data.
std::string FormulaComponent(const std::string& Script) {
  return R"~(<div class="se-component se-formula"><div class="se-component-content"><div class="se-section se-section-formula"><div class="se-module se-module-formula __se_formula"></div></div></div>)~" +
         Script + "</div>";
}

// The choice runs from best to worst: a picture with a web address, then the LaTeX as code, then
// no output but one call to OnUnreadable. The LaTeX serves twice, as the picture's alternative
// text or as the code itself.
TEST(SmartEditorOne, AFormulaIsItsPictureOrItsLatexNeverNothing) {
  const std::string viewer = R"~("html":"\u003Cdiv class=\"lama-viewer\"\u003E\u003Cspan class=\"mq-selectable\"\u003E$x^2 \u0026lt; y$\u003C/span\u003E\u003Cspan class=\"mq-root-block\"\u003E\u003Cvar\u003Ex\u003C/var\u003E\u003C/span\u003E\u003C/div\u003E")~";
  // The strings are owned because the markup is joined at run time. Unreadable is the number of
  // times the callback has to fire for the row.
  struct FormulaCase {
    const char* Label;
    std::string Markup;
    std::string Want;
    int Unreadable;
  } cases[] = {
      {"the ready picture, the LaTeX its alternative text",
       FormulaComponent(R"~(<script type="text/data" class="__se_module_data" data-module='{"type":"v2_formula","data":{)~" + viewer +
                        R"~(,"thumbnail":{"src":"https://blogfiles.pstatic.net/MjAy/image.png?type=w1"}}}'></script>)~"),
       R"~(<p><img src="https://blogfiles.pstatic.net/MjAy/image.png" alt="x^2 &lt; y"></p>)~", 0},
      {"only the newer module data, no picture: the LaTeX as code",
       FormulaComponent(R"~(<script type="text/data" class="__se_module_data" data-module-v2='{"type":"v2_formula","data":{)~" +
                        viewer + R"~(}}'></script>)~"),
       "<p><code>x^2 &lt; y</code></p>", 0},
      {"a picture address that is no web address is no picture",
       FormulaComponent(R"~(<script type="text/data" class="__se_module_data" data-module='{"data":{)~" + viewer +
                        R"~(,"thumbnail":{"src":"javascript:alert(1)"}}}'></script>)~"),
       "<p><code>x^2 &lt; y</code></p>", 0},
      {"no module data: the reader is told", FormulaComponent(""), "", 1},
      {"module data that does not parse", FormulaComponent(R"~(<script class="__se_module_data" data-module='{"data":'></script>)~"),
       "", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    int unreadable = 0;
    // A new context for each row, since its callback refers to that row's own counter.
    TEditorContext context = EditorContext();
    // The check of the message runs only if the callback is called, so the count after the
    // conversion is what catches a formula lost in silence.
    context.OnUnreadable = [&](std::string_view What) {
      EXPECT_EQ(What, "수식을 읽지 못했습니다");
      ++unreadable;
    };
    // The text component after the formula shows that an unreadable one does not stop the blocks
    // behind it. When Want is empty, that last paragraph is the whole result.
    const THtmlDocument document("<div class=\"se-main-container\">" + c.Markup + "<div class=\"se-component se-text\"><p>뒤</p></div></div>");
    EXPECT_EQ(SmartEditorOneHtml(document.Root().FindClass("se-main-container"), context), c.Want + "<p>뒤</p>");
    EXPECT_EQ(unreadable, c.Unreadable);
  }
}

// Several rows carry only data-module-v2, which has to be read just as data-module is. A frame's
// player address is turned into the page people open: embed/Zx_9-a?feature=oembed becomes
// watch?v=Zx_9-a, which also serves as the link's text when no title is known.
TEST(SmartEditorOne, EditorOneAsRealPagesWriteIt) {
  // Rows that need real line breaks or the bytes of a zero-width space are ordinary strings,
  // because raw ones would keep the escapes as text. Blank lines before code go, but the
  // indentation of its first line stays, as the four spaces before x() show. A paragraph with
  // nothing but the zero-width space becomes a blank line; next to x it simply disappears. A place
  // with an id links to its entry; without one, name and address are joined by a space and
  // percent-encoded for a search, so the ampersand becomes %26.
  const TMarkupCase cases[] = {
      {"code starts at its first line, not at the box's indentation",
       "<div class=\"se-component se-code\"><div class=\"se-module se-module-code\">\n    <div class=\"se-code-source\">\n"
       "        <div class=\"__se_code_view language-cpp\">  int a = 1;\n  f(a);</div>\n    </div>\n</div></div>",
       "<pre><code class=\"language-cpp\">  int a = 1;<br>  f(a);</code></pre>"},
      {"code without its view box loses the blank lines before it",
       "<div class=\"se-component se-code\"><div class=\"se-code-source\">\n   \n    x();\n</div></div>",
       "<pre><code>    x();</code></pre>"},
      {"an embed read from the newer module data only",
       R"~(<div class="se-component se-oembed"><div class="se-module se-module-oembed se-is-progress"></div><script type="text/data" class="__se_module_data" data-module-v2='{"type":"v2_oembed","data":{"inputUrl":"https://www.youtube.com/watch?v=Q1","title":"새 영상"}}'></script></div>)~",
       R"~(<p><a href="https://www.youtube.com/watch?v=Q1">[동영상] 새 영상</a></p>)~"},
      {"a video named by the newer module data only",
       R"~(<div class="se-component se-video"><div class="se-module-video"></div><script class="__se_module_data" data-module-v2='{"data":{"vid":"AB","mediaMeta":{"title":"우리 영상"}}}'></script></div>)~",
       R"~(<p><a href="https://blog.naver.com/me/100">[동영상] 우리 영상</a></p>)~"},
      {"an embed's frame is the player: its watch page is the link",
       R"~(<div class="se-component se-oembed"><iframe src="https://www.youtube.com/embed/Zx_9-a?feature=oembed"></iframe></div>)~",
       R"~(<p><a href="https://www.youtube.com/watch?v=Zx_9-a">[동영상] https://www.youtube.com/watch?v=Zx_9-a</a></p>)~"},
      {"a bold blank line is a blank line, no empty emphasis",
       "<div class=\"se-component se-text\"><p><span><b>\xE2\x80\x8B</b></span></p><p><span><i>\xE2\x80\x8B</i>x<u></u></span></p>"
       "<p><span style=\"font-weight:bold\">\xE2\x80\x8B</span></p></div>",
       "<p>&nbsp;</p><p>x</p><p>&nbsp;</p>"},
      {"a place links to its map entry, name and address its text",
       R"~(<div class="se-component se-placesMap"><div class="se-module se-module-map-text"><a href="#" class="se-map-info __se_link" data-linkdata='{"placeId":"11591562","name":"서울역","address":"서울 중구"}'><strong class="se-map-title">서울역</strong><p class="se-map-address">서울 중구</p></a></div></div>)~",
       R"~(<p><a href="https://map.naver.com/p/entry/place/11591562">[지도] 서울역</a> 서울 중구</p>)~"},
      {"several places, one without its id: a map search for its name and address",
       R"~(<div class="se-component se-placesMap"><div class="se-section se-section-placesMap se-section-placesMap-multiple"><div class="se-module se-module-map-text se-module-map-text-spot-1"><a href="#" class="se-map-info" data-linkdata='{"placeId":"","name":"남산 & 숲","address":"서울"}'><strong class="se-map-title">남산 &amp; 숲</strong><p class="se-map-address">서울</p></a></div><div class="se-module se-module-map-text se-module-map-text-spot-2"><a href="#" class="se-map-info" data-linkdata='{"placeId":"77"}'><strong class="se-map-title">시청</strong></a></div></div></div>)~",
       R"~(<p><a href="https://map.naver.com/p/search/%EB%82%A8%EC%82%B0%20%26%20%EC%88%B2%20%EC%84%9C%EC%9A%B8">[지도] 남산 &amp; 숲</a> 서울</p>)~"
       R"~(<p><a href="https://map.naver.com/p/entry/place/77">[지도] 시청</a></p>)~"},
  };
  for (const auto& c : cases) EXPECT_EQ(EditorOneHtml(c.Markup), c.Want) << c.Label;
}

}  // namespace
}  // namespace tavrin
