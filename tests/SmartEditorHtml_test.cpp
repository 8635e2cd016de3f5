// The editors' markup turned into clean HTML, on small pieces that show each
// rule; whole pages of the stand-in are in the end-to-end tests.
#include "sources/SmartEditorHtml.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/HtmlDocument.h"
#include "sources/NaverPostPage.h"

namespace tavrin {
namespace {

TEditorContext Context() {
  TEditorContext context;
  context.PostUrl = "https://blog.naver.com/me/100";
  context.SiteBase = "https://blog.naver.com";
  // Says which addresses belong to the site and so lose their size parameter. It is a plain
  // substring search, so the text may stand anywhere in the address: postfiles.pstatic.net/a.jpg
  // matches, foreign.example/a.jpg does not, and src=javascript:alert(1)//x.pstatic.net/ matches
  // too. That is why unwrapping a thumbnail also needs the wrapped address to be a web address.
  context.IsSitePicture = [](std::string_view Url) { return Url.find(".pstatic.net/") != std::string_view::npos; };
  return context;
}

// Puts the components into the container that marks a body of editor one, so a case lists its
// blocks only. The document stays a named local until the conversion has returned its string,
// because the container is a node looked up in it.
std::string One(const std::string& Components) {
  const THtmlDocument document("<div class=\"se-main-container\">" + Components + "</div>");
  const THtmlNode container = document.Root().FindClass("se-main-container");
  return SmartEditorOneHtml(container, Context());
}

// Converts loose markup by the rules of the old editors. The wrapping div is there only to be
// found by its id; the converter writes what is inside it, so no expected text contains that div.
std::string Plain(const std::string& Body) {
  const THtmlDocument document("<div id=\"body\">" + Body + "</div>");
  const THtmlNode body = document.Root().Find([](const THtmlNode& N) { return N.Attr("id") == "body"; });
  return PlainEditorHtml(body, Context());
}

// Want is the whole output, compared character by character, so one stray blank, attribute or
// empty paragraph fails the case. Label is used for the failure message alone.
struct Case {
  const char* Label;
  std::string Markup;
  std::string Want;
};

// The address comes from the link data first, so o/x.jpg wins over the img's other.jpg. Link data
// that is no valid JSON, such as {src:, is passed over and the img is used instead. The type
// parameter then goes, which turns p.gif?type=w773 into p.gif.
TEST(SmartEditorHtml, PicturesAreTheirOriginalsNeverThePlaceholder) {
  // A link around the picture is kept when the link data gives a web address for it, and its & is
  // written as &amp; in the href. With a javascript: address the picture stays and only the link
  // goes. A sticker is the exception to the size rule and keeps type=pa50_50. A component without
  // an address leaves nothing behind, not even an empty paragraph.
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
  // EXPECT rather than ASSERT lets the remaining cases run after a mismatch.
  for (const auto& c : cases) EXPECT_EQ(One(c.Markup), c.Want) << c.Label;
}

TEST(SmartEditorHtml, OriginalAddressDropsOnlyTheSitesSizeParameter) {
  const std::pair<const char*, const char*> cases[] = {
      {"https://postfiles.pstatic.net/a.jpg?type=w80_blur", "https://postfiles.pstatic.net/a.jpg"},
      {"https://postfiles.pstatic.net/a.jpg?x=1&type=w773&y=2", "https://postfiles.pstatic.net/a.jpg?x=1&y=2"},
      {"https://postfiles.pstatic.net/a.jpg?", "https://postfiles.pstatic.net/a.jpg"},
      {"https://postfiles.pstatic.net/a.jpg", "https://postfiles.pstatic.net/a.jpg"},
      {"https://foreign.example/a.jpg?type=w80_blur", "https://foreign.example/a.jpg?type=w80_blur"},
      {"  https://postfiles.pstatic.net/a.jpg?type=1 ", "https://postfiles.pstatic.net/a.jpg"},
  };
  for (const auto& [url, want] : cases) EXPECT_EQ(OriginalPictureUrl(url, Context()), want) << url;
}

// Unwanted markup goes in two ways. Script, style and button disappear with their content, so the
// second case leaves "ab", while a link with a bad address loses its tag and keeps its text. The
// scheme is compared after trimming and without regard to case, which is why " JavaScript:x" is
// caught. A mailto link stays.
TEST(SmartEditorHtml, NothingOfTheSitesScriptOrStyleComesAlong) {
  // The parser decodes &amp;amp; to the text &amp; and the writer escapes it again, giving
  // &amp;amp;; decoding twice would give &amp; and change what the reader sees. A quote may stay
  // as it is in text, but in an href it must become &quot;, or it would end the attribute. A
  // player without a title uses its address as link text, a video takes the address of its source
  // child, and audio is left out.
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
  // Image and sticker components find their address in their own way, so the same rule is checked
  // through them too. Here the whole block goes with its picture, which is why the first two
  // expect an empty string, and a bad block must not disturb the good one after it.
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

// Runs of blanks, tabs and line ends fold to one blank and vanish at the edges of a paragraph.
// U+200B is removed, while U+00A0 is written as &nbsp; one by one, so two in a row stay two. A
// paragraph left empty by this gets one &nbsp;, because browsers give an empty paragraph no height
// and the blank line would be lost.
TEST(SmartEditorHtml, TextKeepsWhatAReaderSees) {
  // Take care when editing the hex escapes: in C++ such an escape runs on while hex digits follow,
  // so the character after \x8B or \xA0 must not be a digit or a letter from a to f. In the table
  // case rowspan="x" is no number and colspan="1" is the default, so both are dropped and only
  // colspan="2" stays. In the code block each inner line end becomes <br>, and the last one is cut
  // so that no empty line follows.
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

// List items and section titles may hold several paragraphs, but the output has one li or h3 for
// them, so the paragraphs are joined with <br>: "첫" and "둘" give one heading "첫<br>둘".
TEST(SmartEditorHtml, BlocksOfEditorOne) {
  // An unknown component such as se-poll is not skipped: its text and pictures go into one
  // paragraph, and the picture still loses its type parameter. The title component gives nothing
  // here because ReadNaverPostPage returns the title in a field of its own, and writing it into
  // the body would show it twice.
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

TEST(SmartEditorHtml, DeepNestingCostsNoStack) {
  std::string deep;
  // This makes 2000 nested elements, none of them closed; the parser closes them at the end of the
  // input. The nesting must stay deeper than the converter's limit, or the <b> at the bottom would
  // be kept and the search below would fail.
  for (int i = 0; i < 1000; ++i) deep += "<div><span>";
  deep += "바닥<b>굵게</b>";
  const std::string html = Plain(deep);
  // Past the converter's depth only the text is taken.
  EXPECT_NE(html.find("<div>바닥굵게</div>"), std::string::npos) << html.substr(0, 200);
}

// Here the whole path from page text to result has to cope with the depth: parsing, recognising
// the editor and converting. Past the limit the <b> is lost as in the test before, but the line
// break and the picture must survive, and the picture is still turned into its original.
TEST(NaverPostPage, APageNestedBeyondReasonKeepsItsTextAndPictures) {
  std::string page = "<html><body><div class=\"se-main-container\">";
  // With 200000 open elements, a step that called itself once per level could run out of stack.
  // Only span and font are used, which leave no tags of their own, so the expected text has no
  // wrapper around it.
  for (int i = 0; i < 100000; ++i) page += "<span><font>";
  page += "첫 줄<br>둘째 <b>줄</b><img src=\"https://postfiles.pstatic.net/d.png?type=w80_blur\" class=\"x\"></div>";
  const TNaverPostPage post = ReadNaverPostPage(page, Context());
  EXPECT_EQ(post.Kind, TPostPageKind::Post);
  EXPECT_EQ(post.Html, "첫 줄<br>둘째 줄<img src=\"https://postfiles.pstatic.net/d.png\"><br>");
}

// The five strings at the end share one type and the cases fill them by position, so two swapped
// values still compile. The order is title, category name, category number, date text, body.
struct PageCase {
  const char* Label;
  std::string Page;
  TPostPageKind Kind;
  TEditorKind Editor;
  std::string Title, Category, CategoryNo, Date, Html;
};

TEST(NaverPostPage, RecognisesEachEditorAndWhatIsNoPost) {
  const std::string head = "<html><head><title>창 제목 : 네이버 블로그</title></head><body>";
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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    const TNaverPostPage page = ReadNaverPostPage(c.Page, Context());
    EXPECT_EQ(page.Kind, c.Kind);
    EXPECT_EQ(page.Editor, c.Editor);
    EXPECT_EQ(page.Title, c.Title);
    EXPECT_EQ(page.CategoryName, c.Category);
    EXPECT_EQ(page.CategoryNo, c.CategoryNo);
    EXPECT_EQ(page.DateText, c.Date);
    EXPECT_EQ(page.Html, c.Html);
  }
}

}  // namespace
}  // namespace tavrin
