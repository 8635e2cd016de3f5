// The editors' markup turned into clean HTML, on small pieces that show each
// rule; whole pages of the stand-in are in the end-to-end tests.
#include "sources/navernow/SmartEditorHtml.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/HtmlDocument.h"
#include "sources/navernow/NaverPostPage.h"

namespace tavrin {
namespace {

TEditorContext Context() {
  TEditorContext context;
  context.PostUrl = "https://blog.naver.com/me/100";
  context.SiteBase = "https://blog.naver.com";
  // The leading dot and the trailing slash tie the match to a host ending, but the whole string is
  // searched. An address such as javascript:alert(1)//x.pstatic.net/ therefore passes as well,
  // which is why the converter's demand for a web address needs its own cases below.
  context.IsSitePicture = [](std::string_view Url) { return Url.find(".pstatic.net/") != std::string_view::npos; };
  return context;
}

// Gives the components the container that the editor one converter starts from. The container's
// own div does not show in the result, so expected strings begin with the first converted block.
// Context() is built anew for each call and sets no OnUnreadable callback; a test that counts such
// reports has to call the converter itself.
std::string One(const std::string& Components) {
  const THtmlDocument document("<div class=\"se-main-container\">" + Components + "</div>");
  const THtmlNode container = document.Root().FindClass("se-main-container");
  return SmartEditorOneHtml(container, Context());
}

// The same for editor 3, whose classes are spelled with an underscore (se_component) where editor
// one has a hyphen (se-component). Markup passed to the wrong helper would not be recognised as
// components.
std::string Three(const std::string& Components) {
  const THtmlDocument document("<div class=\"se_doc_viewer\">" + Components + "</div>");
  return SmartEditor3Html(document.Root().FindClass("se_doc_viewer"), Context());
}

// For markup without components, as the old editor writes it. The body may leave tags open: the
// parser closes them, and the deep nesting test relies on that.
std::string Plain(const std::string& Body) {
  const THtmlDocument document("<div id=\"body\">" + Body + "</div>");
  // The body is found by comparing the id attribute as a whole. The node found is the wrapper
  // itself, and what is converted is its content, so the wrapper's div is absent from the expected
  // strings.
  const THtmlNode body = document.Root().Find([](const THtmlNode& N) { return N.Attr("id") == "body"; });
  return PlainEditorHtml(body, Context());
}

// One conversion: Want is the complete output, compared character by character. Label is printed
// on failure only and has no influence on the result.
struct Case {
  const char* Label;
  std::string Markup;
  std::string Want;
};

// A picture's address is looked for in the link data first and in the img element after that, so
// data that does not parse, such as an opening brace with a bare src, costs nothing but the
// preference. The w80_blur copy is a blurred placeholder; without its type parameter the same
// address names the original. Stickers are the exception and keep type=pa50_50, because their size
// is part of how they look.
TEST(SmartEditorHtml, PicturesAreTheirOriginalsNeverThePlaceholder) {
  // Link data may be written with quote entities or inside single quotes; the HTML parser decodes
  // the attribute before the JSON is read, so both forms work. The ampersand in the link's a=1&b=2
  // is plain in the JSON and is escaped again in the href. If the link is refused, the picture
  // still appears, without a link around it. If no address is found, the component gives no empty
  // paragraph and the text after it is unaffected.
  const Case cases[] = {
      {"placeholder only",
       R"~(<div class="se-component se-image"><img src="https://postfiles.pstatic.net/a/b.png?type=w80_blur" class="se-image-resource"></div>)~",
       R"~(<p><img src="https://postfiles.pstatic.net/a/b.png"></p>)~"},
      {"link data wins over the img",
       R"~(<div class="se-component se-image"><a class="se-module-image-link" data-linkdata="{&quot;src&quot; : &quot;https://postfiles.pstatic.net/o/x.jpg&quot;}"><img src="https://postfiles.pstatic.net/other.jpg?type=w80_blur" class="se-image-resource"></a></div>)~",
       R"~(<p><img src="https://postfiles.pstatic.net/o/x.jpg"></p>)~"},
      {"broken link data falls back to the lazy copy's original",
       R"~(<div class="se-component se-image"><a class="se-module-image-link" data-linkdata="{src:"><img src="https://postfiles.pstatic.net/p.gif?type=w80_blur" data-lazy-src="https://postfiles.pstatic.net/p.gif?type=w773" class="se-image-resource"></a></div>)~",
       R"~(<p><img src="https://postfiles.pstatic.net/p.gif"></p>)~"},
      {"a linked picture keeps its link",
       R"~(<div class="se-component se-image"><a class="se-module-image-link" data-linkdata='{"src":"https://postfiles.pstatic.net/l.png","linkUse":"true","link":"https://shop.example/?a=1&b=2"}'></a></div>)~",
       R"~(<p><a href="https://shop.example/?a=1&amp;b=2"><img src="https://postfiles.pstatic.net/l.png"></a></p>)~"},
      {"a linked picture never links to script",
       R"~(<div class="se-component se-image"><a class="se-module-image-link" data-linkdata='{"src":"https://postfiles.pstatic.net/l.png","linkUse":"true","link":"javascript:alert(1)"}'></a></div>)~",
       R"~(<p><img src="https://postfiles.pstatic.net/l.png"></p>)~"},
      {"a sticker keeps its small size",
       R"~(<div class="se-component se-sticker"><img src="https://storep-phinf.pstatic.net/s/1.png?type=pa50_50" class="se-sticker-image"></div>)~",
       R"~(<p><img src="https://storep-phinf.pstatic.net/s/1.png?type=pa50_50"></p>)~"},
      {"a protocol-relative address",
       R"~(<div class="se-component se-image"><img src="//postfiles.pstatic.net/r.png?type=w2" class="se-image-resource"></div>)~",
       R"~(<p><img src="https://postfiles.pstatic.net/r.png"></p>)~"},
      {"a picture without any address is dropped",
       R"~(<div class="se-component se-image"><img class="se-image-resource"></div><div class="se-component se-text"><p>x</p></div>)~",
       R"~(<p>x</p>)~"},
  };
  for (const auto& c : cases) EXPECT_EQ(One(c.Markup), c.Want) << c.Label;
}

// The type parameter is cut out of the query wherever it stands: x=1&type=w773&y=2 leaves x=1&y=2,
// and a query left empty takes its question mark with it. Blanks around the address are trimmed.
// Another host may give type a meaning of its own, so an address that IsSitePicture refuses is
// returned unchanged.
TEST(SmartEditorHtml, OriginalAddressDropsOnlyTheSitesSizeParameter) {
  // A thumbnail address is unwrapped by taking its src, undoing the percent encoding and removing
  // the quotes (%22), after which the inner address loses its own type: %3Ftype%3Dw773 ends as
  // nothing and b.jpg remains. Unwrapping happens only when the inner address is a web address of
  // a site picture that is not itself such a thumbnail. Otherwise the outer address stays, less
  // its own type, and its src keeps its encoding.
  const std::pair<const char*, const char*> cases[] = {
      {"https://postfiles.pstatic.net/a.jpg?type=w80_blur", "https://postfiles.pstatic.net/a.jpg"},
      {"https://postfiles.pstatic.net/a.jpg?x=1&type=w773&y=2", "https://postfiles.pstatic.net/a.jpg?x=1&y=2"},
      {"https://postfiles.pstatic.net/a.jpg?", "https://postfiles.pstatic.net/a.jpg"},
      {"https://postfiles.pstatic.net/a.jpg", "https://postfiles.pstatic.net/a.jpg"},
      {"https://foreign.example/a.jpg?type=w80_blur", "https://foreign.example/a.jpg?type=w80_blur"},
      {"  https://postfiles.pstatic.net/a.jpg?type=1 ", "https://postfiles.pstatic.net/a.jpg"},
      // An outside link's thumbnail wraps a sized copy of a site picture: the original is that picture's.
      {"https://dthumb-phinf.pstatic.net/?src=%22https%3A%2F%2Fpostfiles.pstatic.net%2Fa%2Fb.jpg%3Ftype%3Dw773%22&type=ff500_300",
       "https://postfiles.pstatic.net/a/b.jpg"},
      {"https://dthumb-phinf.pstatic.net/?type=f1&src=https%3A%2F%2Fblogfiles.pstatic.net%2Fc.png",
       "https://blogfiles.pstatic.net/c.png"},
      // Wrapping a picture of another host, the thumbnail is the copy the site keeps.
      {"https://dthumb-phinf.pstatic.net/?src=%22https%3A%2F%2Fcdn.example%2Fx.png%22&type=f560_336",
       "https://dthumb-phinf.pstatic.net/?src=%22https%3A%2F%2Fcdn.example%2Fx.png%22"},
      // What it wraps must be a web address.
      {"https://dthumb-phinf.pstatic.net/?src=javascript:alert(1)//x.pstatic.net/&type=f1",
       "https://dthumb-phinf.pstatic.net/?src=javascript:alert(1)//x.pstatic.net/"},
      {"https://dthumb-phinf.pstatic.net/?src=%22https%3A%2F%2Fdthumb-phinf.pstatic.net%2F%3Fsrc%3Dx%22",
       "https://dthumb-phinf.pstatic.net/?src=%22https%3A%2F%2Fdthumb-phinf.pstatic.net%2F%3Fsrc%3Dx%22"},
  };
  // The address serves as the label here, since each input is short and occurs once.
  for (const auto& [url, want] : cases) EXPECT_EQ(OriginalPictureUrl(url, Context()), want) << url;
}

// The output is written anew from the elements and attributes the converter keeps, not by deleting
// from the input, so an unknown attribute has no way through. Two treatments must not be confused:
// script, style, button and input go together with their content, while a link with a refused
// address loses the link but keeps its text.
TEST(SmartEditorHtml, NothingOfTheSitesScriptOrStyleComesAlong) {
  // Schemes are compared without regard to case or leading blanks, hence the input "
  // JavaScript:x". Text is decoded once and escaped once: a doubly escaped ampersand comes out as
  // it went in, and a bare greater-than sign becomes an entity. Quotes stay plain in text but are
  // escaped in attribute values, where they would end the value. A player without a title shows
  // its address as link text; video takes the address from its source child, object from data, and
  // audio leaves nothing.
  const Case cases[] = {
      {"handlers and styles go with every attribute",
       R"~(<p class="x" style="color:red" onclick="steal()" onmouseover="x()">텍스트</p>)~", "<p>텍스트</p>"},
      {"script, style and form parts go with their content",
       "<p>a<script>alert('x')</script><style>p{}</style><button>누르기</button><input value=v>b</p>", "<p>ab</p>"},
      {"script links lose their link but keep their text",
       R"~(<a href="javascript:alert(1)">하나</a> <a href=" JavaScript:x">둘</a> <a href="data:text/html,x">셋</a>)~",
       "하나 둘 셋"},
      {"relative and protocol-relative links are made whole",
       R"~(<a href="/me/200">앞 글</a><a href="//m.example/x">밖</a><a href="mailto:me@example.com">메일</a>)~",
       R"~(<a href="https://blog.naver.com/me/200">앞 글</a><a href="https://m.example/x">밖</a><a href="mailto:me@example.com">메일</a>)~"},
      {"text is escaped, entities decoded once",
       "<p>a &lt;b&gt; &amp;amp; \"q\" 5 > 3</p>", "<p>a &lt;b&gt; &amp;amp; \"q\" 5 &gt; 3</p>"},
      {"an attribute value cannot close its tag",
       R"~(<a href='https://x.example/"><script>'>링크</a>)~", R"~(<a href="https://x.example/&quot;&gt;&lt;script&gt;">링크</a>)~"},
      {"frames become links", R"~(<iframe src="https://tv.example/v/1" title="영상"></iframe>)~",
       R"~(<p><a href="https://tv.example/v/1">[동영상] 영상</a></p>)~"},
      {"a frame with a script address is dropped", R"~(<iframe src="javascript:x"></iframe><p>끝</p>)~", "<p>끝</p>"},
      {"old players become links",
       R"~(<embed src="https://tv.example/p.swf?v=1&amp;a=2"><video><source src="/files/v.mp4"></video><object data="http://o.example/x"></object><audio src="x.mp3"></audio>)~",
       R"~(<p><a href="https://tv.example/p.swf?v=1&amp;a=2">[동영상] https://tv.example/p.swf?v=1&amp;a=2</a></p>)~"
       R"~(<p><a href="https://blog.naver.com/files/v.mp4">[동영상] https://blog.naver.com/files/v.mp4</a></p>)~"
       R"~(<p><a href="http://o.example/x">[동영상] http://o.example/x</a></p>)~"},
  };
  for (const auto& c : cases) EXPECT_EQ(Plain(c.Markup), c.Want) << c.Label;
}

TEST(SmartEditorHtml, PicturesComeOnlyFromHttpAddresses) {
  const Case plain[] = {
      {"script and SVG addresses are dropped",
       R"~(<img src="javascript:alert(1)"><img src=" VBScript:x"><img src="data:image/svg+xml,&lt;svg onload=x&gt;">)~"
       R"~(<img src="data:image/png;base64,AAAA"><img src="file:///etc/passwd">끝)~",
       "끝"},
      {"http, https and addresses of the site stay",
       R"~(<img src="http://a.example/1.png"><img src="HTTPS://b.example/2.png"><img src="/3.png"><img src="//c.example/4.png">)~",
       R"~(<img src="http://a.example/1.png"><img src="HTTPS://b.example/2.png"><img src="https://blog.naver.com/3.png"><img src="https://c.example/4.png">)~"},
  };
  for (const auto& c : plain) EXPECT_EQ(Plain(c.Markup), c.Want) << c.Label;
  // The same rule reached through components, which read their picture by another path than a
  // plain img. A refused address has to give an empty string here, not a paragraph with nothing in
  // it, and must not affect the component that follows.
  const Case one[] = {
      {"an image component",
       R"~(<div class="se-component se-image"><img class="se-image-resource" src="javascript:alert(1)"></div>)~", ""},
      {"a sticker",
       R"~(<div class="se-component se-sticker"><img class="se-sticker-image" src="data:image/svg+xml,x"></div>)~", ""},
      {"beside an image that stays",
       R"~(<div class="se-component se-image"><img class="se-image-resource" src="vbscript:x"></div>)~"
       R"~(<div class="se-component se-image"><img class="se-image-resource" src="https://postfiles.pstatic.net/a.png?type=w80"></div>)~",
       R"~(<p><img src="https://postfiles.pstatic.net/a.png"></p>)~"},
  };
  for (const auto& c : one) EXPECT_EQ(One(c.Markup), c.Want) << c.Label;
}

// White space is folded as a browser would do it: runs of blanks, tabs and line ends become one
// space, and those at the edges of a paragraph go. The bytes E2 80 8B are the zero-width space,
// which is removed; C2 A0 is the no-break space, which the author sees and which is kept as an
// entity. A paragraph that is empty after this gets one no-break space, since an empty one would
// have no height.
TEST(SmartEditorHtml, TextKeepsWhatAReaderSees) {
  // Of two styles on one span, italic is the outer element and underline the inner. For table
  // cells, colspan="2" stays, colspan="1" goes because it is the default, and rowspan="x" goes
  // because it is no number. In the code block each line end becomes a line break and the four
  // blanks of indentation stay, but the last line end adds no empty line.
  const Case cases[] = {
      {"white space folds, zero-width spaces go, no-break spaces stay",
       "<p>\r\n  하나\t\t둘\xE2\x80\x8B  셋\xC2\xA0\xC2\xA0넷 </p>", "<p>하나 둘 셋&nbsp;&nbsp;넷</p>"},
      {"an empty paragraph is a blank line", "<p>\xE2\x80\x8B</p><p> </p>", "<p>&nbsp;</p><p>&nbsp;</p>"},
      {"styled spans become plain emphasis",
       R"~(<span style="font-weight: bold">굵게</span><span style="font-style:italic;text-decoration:underline">밑줄</span><font color=red>빨강</font>)~",
       "<b>굵게</b><i><u>밑줄</u></i>빨강"},
      {"kept elements lose their names' variants", "<strong>a</strong><em>b</em><strike>c</strike><center>d</center>",
       "<b>a</b><i>b</i><s>c</s><div>d</div>"},
      {"alignment survives", R"~(<p align="right">오른쪽</p><div style="text-align: center">가운데</div>)~",
       R"~(<p style="text-align:right">오른쪽</p><div style="text-align:center">가운데</div>)~"},
      {"table cells keep their spans only", R"~(<table><tr><td colspan="2" rowspan="x" width="5">a</td><td colspan="1">b</td></tr></table>)~",
       R"~(<table border="1"><tbody><tr><td colspan="2">a</td><td>b</td></tr></tbody></table>)~"},
      {"hidden text is text all the same", R"~(<div style="display:none"><p>접힌 글</p></div>)~", "<div><p>접힌 글</p></div>"},
      {"a code block keeps its lines and indents",
       "<pre>if (a &lt; b) {\n    go();\n}\n</pre>", "<pre><code>if (a &lt; b) {<br>    go();<br>}</code></pre>"},
  };
  for (const auto& c : cases) EXPECT_EQ(Plain(c.Markup), c.Want) << c.Label;
}

// Each component kind has its own shape. Paragraphs inside a list item or a section title are
// joined by line breaks, as a paragraph for each would split one item or heading into several
// blocks. The title component is left out of the body because ReadNaverPostPage delivers the title
// separately. An unknown kind is converted as ordinary content, so new components lose their
// layout and not their words.
TEST(SmartEditorHtml, BlocksOfEditorOne) {
  const Case cases[] = {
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
  for (const auto& c : cases) EXPECT_EQ(One(c.Markup), c.Want) << c.Label;
}

// Depth comes from the page, so a recursion that followed it without limit could exhaust the
// stack.
TEST(SmartEditorHtml, DeepNestingCostsNoStack) {
  std::string deep;
  // Two elements per round make 2000 levels, none of them closed by the markup.
  for (int i = 0; i < 1000; ++i) deep += "<div><span>";
  deep += "바닥<b>굵게</b>";
  // The search is for a piece of the output, because the number of surrounding div elements
  // depends on the converter's depth limit. The piece shows the limit at work: the b element
  // inside is gone, and its text follows the preceding text directly.
  const std::string html = Plain(deep);
  // Past the converter's depth only the text is taken.
  EXPECT_NE(html.find("<div>바닥굵게</div>"), std::string::npos) << html.substr(0, 200);
}

// The same concern for the whole path, from parsing the page and recognising its editor to
// converting the body, and with 200000 nested elements instead of 2000. Each of these steps has to
// cope with the depth, since one recursive walk among them would be enough to fail.
TEST(NaverPostPage, APageNestedBeyondReasonKeepsItsTextAndPictures) {
  std::string page = "<html><body><div class=\"se-main-container\">";
  for (int i = 0; i < 100000; ++i) page += "<span><font>";
  // This holds one of each thing of interest: text, a line break, emphasis and a picture outside
  // any image component.
  page += "첫 줄<br>둘째 <b>줄</b><img src=\"https://postfiles.pstatic.net/d.png?type=w80_blur\" class=\"x\"></div>";
  const TNaverPostPage post = ReadNaverPostPage(page, Context());
  EXPECT_EQ(post.Kind, TPostPageKind::Post);
  // Emphasis is lost at this depth, while the line break and the picture survive, the latter
  // already without its type parameter. The comparison is exact, so the line break after the
  // picture belongs to the expected result.
  EXPECT_EQ(post.Html, "첫 줄<br>둘째 줄<img src=\"https://postfiles.pstatic.net/d.png\"><br>");
}

// One page and everything that should be read from it. An empty string is an expectation as well:
// the field must stay empty, and for a page that is no post this holds for all five texts.
struct PageCase {
  const char* Label;
  std::string Page;
  TPostPageKind Kind;
  TEditorKind Editor;
  // The cases fill these five by position. They share one type, so two values in the wrong order
  // compile and show up only as a failed comparison.
  std::string Title, Category, CategoryNo, Date, Html;
};

// Recognition goes by elements and whole class names, not by text found somewhere in the page. A
// script that mentions every editor's class, or the class se_doc_viewer_x, makes no post, and the
// private notice counts only outside scripts. The order matters too: the mobile view of editor one
// has the post_ct box that otherwise marks editor 2, so the se-main-container inside must decide
// first.
TEST(NaverPostPage, RecognisesEachEditorAndWhatIsNoPost) {
  // The window title is the fallback for a post whose header has none, with the site's suffix
  // after the colon removed. Pages that are no post carry it as well and must still report an
  // empty title. The body is left open for the cases to continue.
  const std::string head = "<html><head><title>창 제목 : 네이버 블로그</title></head><body>";
  // The category number is read from the parameter of exactly that name: categoryNo=12 gives 12,
  // not the 3 of parentCategoryNo, and 41 ends at the next ampersand. Dates are trimmed but not
  // parsed, so DateText is what the page shows. The private notice occurs with and without a blank
  // before its last word, and both spellings must be recognised. In the mobile view of editor 2
  // the one styled wrapper around the body is not part of the output.
  const PageCase cases[] = {
      {"editor one",
       head + R"~(<div class="se-component se-documentTitle"><div class="blog2_series"><a href="/PostList.naver?blogId=me&amp;categoryNo=12&amp;parentCategoryNo=3">여행</a></div><div class="se-title-text"><span>제목&amp;</span></div><span class="se_publishDate">2022. 7. 18. 2:32</span></div><div class="se-main-container"><div class="se-component se-text"><p>a</p></div></div>)~",
       TPostPageKind::Post, TEditorKind::SmartEditorOne, "제목&", "여행", "12", "2022. 7. 18. 2:32", "<p>a</p>"},
      {"editor 3, title from the page's og:title",
       R"~(<html><head><meta property="og:title" content=" 세 번째 "></head><body><div class="se_doc_viewer"><div class="se_component_wrap sect_dsc"><div class="se_component se_paragraph"><p class="se_textarea">b</p></div></div></div>)~",
       TPostPageKind::Post, TEditorKind::SmartEditor3, "세 번째", "", "", "", "<p>b</p>"},
      {"editor 2 by its post-view",
       head + R"~(<div class="htitle"><span class="itemSubjectBoldfont">옛 제목</span></div><p class="_postAddDate">2012. 3. 15. 10:20</p><div class="post-view">c</div>)~",
       TPostPageKind::Post, TEditorKind::SmartEditor2, "옛 제목", "", "", "2012. 3. 15. 10:20", "c"},
      {"editor 2 by its area, title from the window title",
       head + R"~(<div id="postViewArea"><p>d</p></div>)~", TPostPageKind::Post, TEditorKind::SmartEditor2, "창 제목", "",
       "", "", "<p>d</p>"},
      {"a private post", head + "<div class=\"error_content\"><p>비공개 글 입니다.</p><a href=\"#\">로그인</a></div>",
       TPostPageKind::Private, TEditorKind::None, "", "", "", "", ""},
      {"a page of no known editor", head + "<div id=\"content\">글이 없습니다</div>", TPostPageKind::NoPost,
       TEditorKind::None, "", "", "", "", ""},
      {"an empty answer", "", TPostPageKind::NoPost, TEditorKind::None, "", "", "", "", ""},
      {"the mobile view of editor one: date and category of its own header",
       head + R"~(<p class="blog_date"> 2024. 6. 9. 14:05 </p><div class="post_ct" id="viewTypeSelector"><div class="se-viewer"><div class="se-component se-documentTitle"><div class="blog_category"><a href="/PostList.naver?blogId=me&categoryNo=41&logCode=0#postlist_block">- 연습</a></div><div class="se-title-text"><span>모바일 제목</span></div></div><div class="se-main-container"><div class="se-component se-text"><p>e</p></div></div></div></div>)~",
       TPostPageKind::Post, TEditorKind::SmartEditorOne, "모바일 제목", "- 연습", "41", "2024. 6. 9. 14:05", "<p>e</p>"},
      {"the mobile view of editor 2: its body in one wrapper, its date line of its own",
       head + R"~(<p class="se_date">2019. 2. 3. 8:41<span class="txt"></span></p><div class="post_ct  " id="viewTypeSelector"> <div style="font-size:12pt;"><p>f <span class="_img _inl fx" thumburl="https://mblogthumb-phinf.pstatic.net/a/b.png?type="></span></p></div> </div>)~",
       TPostPageKind::Post, TEditorKind::SmartEditor2, "창 제목", "", "", "2019. 2. 3. 8:41",
       R"~(<p>f <img src="https://mblogthumb-phinf.pstatic.net/a/b.png"></p>)~"},
      {"the editors' classes named only by a script prove nothing",
       head + R"~(<script>watchPictures(".se-main-container, .__se_component_area"); var kinds = "se_doc_viewer post-view postViewArea post_ct";</script><div class="se_doc_viewer_x">g</div>)~",
       TPostPageKind::NoPost, TEditorKind::None, "", "", "", "", ""},
      {"nor does a script's private notice", head + "<script>var notice = '비공개 글입니다';</script><p>h</p>",
       TPostPageKind::NoPost, TEditorKind::None, "", "", "", "", ""},
      {"the mobile view's private notice", head + "<div class=\"error_content\"><p>비공개 글입니다.</p></div>",
       TPostPageKind::Private, TEditorKind::None, "", "", "", "", ""},
  };
  for (const auto& c : cases) {
    // Eight checks follow for each page; the trace adds the label to any of them that fails, so it
    // need not be repeated.
    SCOPED_TRACE(c.Label);
    const TNaverPostPage page = ReadNaverPostPage(c.Page, Context());
    EXPECT_EQ(page.Kind, c.Kind);
    // The fetch's judge and the reader recognise a post page by the same rule.
    EXPECT_EQ(NaverPostPageKind(c.Page), c.Kind);
    EXPECT_EQ(page.Editor, c.Editor);
    EXPECT_EQ(page.Title, c.Title);
    EXPECT_EQ(page.CategoryName, c.Category);
    EXPECT_EQ(page.CategoryNo, c.CategoryNo);
    EXPECT_EQ(page.DateText, c.Date);
    EXPECT_EQ(page.Html, c.Html);
  }
}

// The formula's box is empty because the page fills it by script; what can be read lies in the
// script element beside it. An empty Script gives a component with no data at all.
std::string FormulaComponent(const std::string& Script) {
  return R"~(<div class="se-component se-formula"><div class="se-component-content"><div class="se-section se-section-formula"><div class="se-module se-module-formula __se_formula"></div></div></div>)~" +
         Script + "</div>";
}

// There are three outcomes in order of preference: the ready picture with the LaTeX as its
// alternative text, the LaTeX as code, and, if neither can be had, no output but a report through
// OnUnreadable.
TEST(SmartEditorHtml, AFormulaIsItsPictureOrItsLatexNeverNothing) {
  // HTML inside a JSON string inside an attribute. Undoing the JSON escapes gives markup, and
  // parsing that gives the text of the mq-selectable span, a formula between dollar signs, which
  // are removed. The less-than sign is escaped once more on output. The mq-root-block span holds
  // the drawn form of the formula, and its x must not appear in the result.
  const std::string viewer = R"~("html":"\u003Cdiv class=\"lama-viewer\"\u003E\u003Cspan class=\"mq-selectable\"\u003E$x^2 \u0026lt; y$\u003C/span\u003E\u003Cspan class=\"mq-root-block\"\u003E\u003Cvar\u003Ex\u003C/var\u003E\u003C/span\u003E\u003C/div\u003E")~";
  struct FormulaCase {
    const char* Label;
    std::string Markup;
    std::string Want;
    // How often OnUnreadable must have been called: 0 when a picture or LaTeX was written, 1 when
    // nothing was.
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
    // The callback refers to this round's counter, so both are made anew for each case and no
    // count carries over.
    TEditorContext context = Context();
    context.OnUnreadable = [&](std::string_view What) {
      EXPECT_EQ(What, "수식을 읽지 못했습니다");
      ++unreadable;
    };
    // The text component after the formula shows that a formula that cannot be read does not end
    // the conversion: its paragraph is expected in every case.
    const THtmlDocument document("<div class=\"se-main-container\">" + c.Markup + "<div class=\"se-component se-text\"><p>뒤</p></div></div>");
    EXPECT_EQ(SmartEditorOneHtml(document.Root().FindClass("se-main-container"), context), c.Want + "<p>뒤</p>");
    EXPECT_EQ(unreadable, c.Unreadable);
  }
}

// These cases follow the layout of served pages, where indentation surrounds the content and data
// sits in attributes that a script would use.
TEST(SmartEditorHtml, EditorOneAsRealPagesWriteIt) {
  // For code, the view box is preferred, so its two leading blanks are the code's own and the
  // box's indentation stays out. Without it, leading blank lines go but the four blanks before
  // x(); stay. A place with an id links to its entry; with an empty id, name and address are
  // joined by a blank and percent-encoded for a search, so the ampersand becomes %26. Place 77 has
  // no name in its data and takes it from the visible title.
  const Case cases[] = {
      {"code starts at its first line, not at the box's indentation",
       "<div class=\"se-component se-code\"><div class=\"se-module se-module-code\">\n    <div class=\"se-code-source\">\n"
       "        <div class=\"__se_code_view language-cpp\">  int a = 1;\n  f(a);</div>\n    </div>\n</div></div>",
       "<pre><code>  int a = 1;<br>  f(a);</code></pre>"},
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
  for (const auto& c : cases) EXPECT_EQ(One(c.Markup), c.Want) << c.Label;
}

// Goes through Three, so the components are found below se_doc_viewer, whether they stand there
// directly or inside a se_component_wrap. The last case depends on this: the cover lies in the
// title's wrap, before the one that holds the text.
TEST(SmartEditorHtml, BlocksOfEditor3) {
  // The video cases cover the sources of a link in turn: the frame's address, rewritten for
  // YouTube and kept for other players, and PostUrl from Context() when there is no frame. The
  // rewritten address keeps the hyphen and underscore of the id ONg-_1.
  const Case cases[] = {
      {"a picture is the original its link data names, in a paragraph",
       R"~(<div class="se_component se_image"><div class="se_viewArea"><a href="#" class="se_mediaArea __se_image_link __se_link" data-linkdata='{"imgId":"i","src":"https://mblogthumb-phinf.pstatic.net/o/a.jpg","linkUse":"false"}'><img class="se_mediaImage" src="https://mblogthumb-phinf.pstatic.net/o/a.jpg?type=w80_blur" data-lazy-src="https://mblogthumb-phinf.pstatic.net/o/a.jpg?type=w800"></a></div></div><div class="se_component se_image"><img class="se_mediaImage" src="https://postfiles.pstatic.net/b.png?type=w80_blur" data-lazy-src="https://postfiles.pstatic.net/b.png?type=w966"></div>)~",
       R"~(<p><img src="https://mblogthumb-phinf.pstatic.net/o/a.jpg"></p><p><img src="https://postfiles.pstatic.net/b.png"></p>)~"},
      {"a YouTube video: its watch address, its caption as its title",
       R"~(<div class="se_component se_video"><div class="se_mediaArea"><div class="__se_video_frame is_invisible"><iframe src="https://www.youtube.com/embed/ONg-_1?wmode=transparent"></iframe></div></div><div class="se_editView se_mediaCaption"><span class="se_textarea">노래 / 제목</span></div></div>)~",
       R"~(<p><a href="https://www.youtube.com/watch?v=ONg-_1">[동영상] 노래 / 제목</a></p>)~"},
      {"another player without a caption keeps its own address",
       R"~(<div class="se_component se_video"><iframe src="https://tv.example/p/9" title="다른 영상"></iframe></div>)~",
       R"~(<p><a href="https://tv.example/p/9">[동영상] 다른 영상</a></p>)~"},
      {"a video without a frame links to the post",
       R"~(<div class="se_component se_video"><div class="se_mediaArea"></div></div>)~",
       R"~(<p><a href="https://blog.naver.com/me/100">[동영상] 동영상</a></p>)~"},
      {"a link card: title as the link, summary below, no thumbnail or host",
       R"~(<div class="se_component se_oglink"><a class="se_og_box __se_link" href="https://blog.example/p?a=1&amp;b=2"><div class="se_og_thumb"><img src="https://dthumb-phinf.pstatic.net/?src=x"></div><div class="se_og_txt"><div class="se_og_tit">카드 <제목></div><div class="se_og_desc">요약...</div><div class="se_og_cp">blog.example</div></div></a></div>)~",
       R"~(<p><a href="https://blog.example/p?a=1&amp;b=2"><b>카드 &lt;제목&gt;</b></a><br>요약...</p>)~"},
      {"the title's cover picture is the first picture",
       R"~(<div class="se_component_wrap"><div class="se_component se_documentTitle"><div class="se_background"><img class="se_background_img" src="https://mblogthumb-phinf.pstatic.net/c.jpg?type=w800"></div><h3 class="se_textarea">제목</h3></div></div><div class="se_component_wrap sect_dsc"><div class="se_component se_paragraph"><p class="se_textarea">본문</p></div></div>)~",
       R"~(<p><img src="https://mblogthumb-phinf.pstatic.net/c.jpg"></p><p>본문</p>)~"},
  };
  for (const auto& c : cases) EXPECT_EQ(Three(c.Markup), c.Want) << c.Label;
}

// The mobile view replaces pictures by elements that its script fills later. A span of class _img
// is a picture only if it has a thumburl, and a video is a GIF only if it has a data-gif-url; the
// class alone decides neither, so the last video stays a link and the last span stays text.
TEST(SmartEditorHtml, OldEditorOnTheMobileView) {
  // A type parameter without a value, as at the end of ?type=, is removed like any other. The GIF
  // is taken from data-gif-url and not from src, which names the mp4 copy. For the spacer, the div
  // around it must vanish too, or an empty block would remain between the two paragraphs.
  const Case cases[] = {
      {"a lazy picture is its original",
       R"~(<p><span class="_img _inl fx" thumburl="https://mblogthumb-phinf.pstatic.net/a/n.png?type="></span>&nbsp;</p>)~",
       R"~(<p><img src="https://mblogthumb-phinf.pstatic.net/a/n.png">&nbsp;</p>)~"},
      {"a GIF served as a video is the GIF",
       R"~(<p><video class="fx _postImage _gifmp4" src="https://mblogthumb-phinf.pstatic.net/g.gif?type=mp4w800" data-gif-url="https://mblogthumb-phinf.pstatic.net/g.gif?type=w210"></video></p>)~",
       R"~(<p><img src="https://mblogthumb-phinf.pstatic.net/g.gif"></p>)~"},
      {"a video that is no GIF stays a link to it",
       R"~(<video class="_gifmp4" src="https://tv.example/v.mp4"></video>)~",
       R"~(<p><a href="https://tv.example/v.mp4">[동영상] https://tv.example/v.mp4</a></p>)~"},
      {"the layout spacer is no picture, nor is its box anything",
       R"~(<p>앞</p><div align="left"><img src="https://ssl.pstatic.net/static/blog/blank.gif" class="m20" alt=""></div><p>뒤</p>)~",
       "<p>앞</p><p>뒤</p>"},
      {"a span without its address is text", R"~(<span class="_img">글</span>)~", "글"},
  };
  for (const auto& c : cases) EXPECT_EQ(Plain(c.Markup), c.Want) << c.Label;
}

TEST(SmartEditorHtml, AVideoPageIsWhereAReaderWatchesIt) {
  const std::pair<const char*, const char*> cases[] = {
      {"https://www.youtube.com/embed/ONgTOpoEjlY?wmode=transparent", "https://www.youtube.com/watch?v=ONgTOpoEjlY"},
      {"http://youtube.com/embed/a-b_c", "https://www.youtube.com/watch?v=a-b_c"},
      {"https://www.youtube-nocookie.com/embed/XyZ/", "https://www.youtube.com/watch?v=XyZ"},
      {"https://www.youtube.com/embed/", "https://www.youtube.com/embed/"},
      {"https://www.youtube.com/watch?v=abc", "https://www.youtube.com/watch?v=abc"},
      {"https://evil.example/?u=https://www.youtube.com/embed/abc", "https://evil.example/?u=https://www.youtube.com/embed/abc"},
      {"https://tv.naver.com/embed/123", "https://tv.naver.com/embed/123"},
  };
  for (const auto& [url, want] : cases) EXPECT_EQ(VideoPageUrl(url), want) << url;
}

}  // namespace
}  // namespace tavrin
