// The clean-up every editor generation shares, on small pieces of a plain
// body (and of ONE, where its modules take pictures by the same rule).
#include "sources/navernow/HtmlCleaner.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/helpers/EditorMarkup.h"

namespace tavrin {
namespace {

using namespace test;

// Each row holds a label, the markup given to PlainHtml and the exact HTML wanted back, so a
// change in attribute order, quoting or escaping fails a row just as a lost element does.
TEST(HtmlCleaner, NothingOfTheSitesScriptOrStyleComesAlong) {
  // The scheme test has to ignore leading space and letter case, as " JavaScript:x" shows.
  // Decoding happens once: "&amp;amp;" becomes the text "&amp;" and is written out as "&amp;amp;"
  // again, while a second decoding would leave only "&amp;". Text keeps its double quotes, but in
  // an attribute value they must become "&quot;". A frame's link is named by its title and falls
  // back to the address; a video without a src takes the one of its source child, and audio leaves
  // nothing.
  const TMarkupCase cases[] = {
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
  // The label goes into the failure message because the loop reports the same line for every row.
  // EXPECT lets the remaining rows run after one has failed.
  for (const auto& c : cases) EXPECT_EQ(PlainHtml(c.Markup), c.Want) << c.Label;
}

// The rule is a list of what is let through, not of what is refused: even a harmless-looking PNG
// in a data: address goes, because its scheme is neither http nor https. The same rule is checked
// through two converters, PlainHtml and EditorOneHtml.
TEST(HtmlCleaner, PicturesComeOnlyFromHttpAddresses) {
  const TMarkupCase plain[] = {
      {"script and SVG addresses are dropped",
       R"~(<img src="javascript:alert(1)"><img src=" VBScript:x"><img src="data:image/svg+xml,&lt;svg onload=x&gt;">)~"
       R"~(<img src="data:image/png;base64,AAAA"><img src="file:///etc/passwd">끝)~",
       "끝"},
      {"http, https and addresses of the site stay",
       R"~(<img src="http://a.example/1.png"><img src="HTTPS://b.example/2.png"><img src="/3.png"><img src="//c.example/4.png">)~",
       R"~(<img src="http://a.example/1.png"><img src="HTTPS://b.example/2.png"><img src="https://blog.naver.com/3.png"><img src="https://c.example/4.png">)~"},
  };
  for (const auto& c : plain) EXPECT_EQ(PlainHtml(c.Markup), c.Want) << c.Label;
  // A component whose only picture is refused must give an empty string, not an empty centred
  // paragraph. The last row shows that the refused component does not take its neighbour with it,
  // and that the kept picture loses its "?type=w80" query.
  const TMarkupCase one[] = {
      {"an image component",
       R"~(<div class="se-component se-image"><img class="se-image-resource" src="javascript:alert(1)"></div>)~", ""},
      {"a sticker",
       R"~(<div class="se-component se-sticker"><img class="se-sticker-image" src="data:image/svg+xml,x"></div>)~", ""},
      {"beside an image that stays",
       R"~(<div class="se-component se-image"><img class="se-image-resource" src="vbscript:x"></div>)~"
       R"~(<div class="se-component se-image"><img class="se-image-resource" src="https://postfiles.pstatic.net/a.png?type=w80"></div>)~",
       R"~(<p style="text-align:center"><img src="https://postfiles.pstatic.net/a.png"></p>)~"},
  };
  for (const auto& c : one) EXPECT_EQ(EditorOneHtml(c.Markup), c.Want) << c.Label;
}

// These rows fix how text and the few kept elements are normalised. The white space rules depend
// on each other: a paragraph must be folded and stripped of zero-width spaces before it can be
// judged empty and given its "&nbsp;".
TEST(HtmlCleaner, TextKeepsWhatAReaderSees) {
  // Inside a paragraph, runs of space, tab and line break become one space and those at the edges
  // go, but U+00A0 is written as "&nbsp;" and never folded. A pre follows other rules: its
  // indentation stays, each line break becomes a br and the last one is dropped. Of the cell spans
  // only colspan="2" survives, since "x" is no number and a span of 1 says nothing. Display:none
  // is ignored, so folded text is not lost.
  const TMarkupCase cases[] = {
      {"white space folds, zero-width spaces go, no-break spaces stay",
       "<p>\r\n  하나\t\t둘\xE2\x80\x8B  셋\xC2\xA0\xC2\xA0넷 </p>", "<p>하나 둘 셋&nbsp;&nbsp;넷</p>"},
      {"an empty paragraph is a blank line", "<p>\xE2\x80\x8B</p><p> </p>", "<p>&nbsp;</p><p>&nbsp;</p>"},
      {"styled spans become plain emphasis, their colour a checked style",
       R"~(<span style="font-weight: bold">굵게</span><span style="font-style:italic;text-decoration:underline">밑줄</span><font color=red>빨강</font>)~",
       "<b>굵게</b><i><u>밑줄</u></i><span style=\"color:#ff0000\">빨강</span>"},
      {"kept elements lose their names' variants", "<strong>a</strong><em>b</em><strike>c</strike><center>d</center>",
       "<b>a</b><i>b</i><s>c</s><div style=\"text-align:center\">d</div>"},
      {"alignment survives", R"~(<p align="right">오른쪽</p><div style="text-align: center">가운데</div>)~",
       R"~(<p style="text-align:right">오른쪽</p><div style="text-align:center">가운데</div>)~"},
      {"table cells keep their spans only", R"~(<table><tr><td colspan="2" rowspan="x" width="5">a</td><td colspan="1">b</td></tr></table>)~",
       R"~(<table border="1"><tbody><tr><td colspan="2">a</td><td>b</td></tr></tbody></table>)~"},
      {"hidden text is text all the same", R"~(<div style="display:none"><p>접힌 글</p></div>)~", "<div><p>접힌 글</p></div>"},
      {"a code block keeps its lines and indents",
       "<pre>if (a &lt; b) {\n    go();\n}\n</pre>", "<pre><code>if (a &lt; b) {<br>    go();<br>}</code></pre>"},
  };
  for (const auto& c : cases) EXPECT_EQ(PlainHtml(c.Markup), c.Want) << c.Label;
}

// Styles are not copied but read and written anew, so the wanted strings show the normal form:
// colours as six hex digits, and the properties in the order colour, background, size.
TEST(HtmlCleaner, TheLookAnAuthorGaveStaysAsACheckedStyle) {
  // rgb(255,0,0) becomes #ff0000, and the short #ff0 doubles each digit to #ffff00. A font size of
  // 5 turns into 24px, while size 3 and black count as the default look and produce no span at
  // all. Which properties stay depends on the element: a span keeps its colour, a cell only
  // alignment and background, a div neither of its colours. When a look and emphasis meet, the
  // span is the outer element, with b and then u inside it.
  const TMarkupCase cases[] = {
      {"a span's colour, highlight and size",
       R"~(<span style="color:rgb(255,0,0);background-color:#ff0;font-size:14pt">빨강</span>)~",
       R"~(<span style="color:#ff0000;background-color:#ffff00;font-size:14pt">빨강</span>)~"},
      {"only the checked parts of a hostile style",
       R"~(<span style="color:#00f;background:url(javascript:x);position:fixed;top:0">파랑</span>)~",
       R"~(<span style="color:#0000ff">파랑</span>)~"},
      {"the old font element's colour and size, not its face",
       R"~(<font color="#080" size="5" face="굴림">초록</font><font size="3" color="black">보통</font>)~",
       R"~(<span style="color:#008800;font-size:24px">초록</span>보통)~"},
      {"a look around nothing is nothing", R"~(<p>a<span style="color:red"></span>b</p>)~", "<p>ab</p>"},
      {"emphasis inside the look", R"~(<span style="font-weight:bold;text-decoration:underline;color:#123456">x</span>)~",
       R"~(<span style="color:#123456"><b><u>x</u></b></span>)~"},
      {"a cell keeps its alignment and highlight",
       R"~(<table><tr><td style="background-color:#fff599;width:50%" align="center">a</td><td style="color:red">b</td></tr></table>)~",
       R"~(<table border="1"><tbody><tr><td style="text-align:center;background-color:#fff599">a</td><td>b</td></tr></tbody></table>)~"},
      {"a box's colours are a colouring tool's, not kept",
       R"~(<div style="color:#f0f0f0;background-color:#272727"><p>x</p></div>)~", "<div><p>x</p></div>"},
  };
  for (const auto& c : cases) EXPECT_EQ(PlainHtml(c.Markup), c.Want) << c.Label;
}

// The markup nests 2000 elements and closes none of them, so the converter also has to cope with
// the end of input while all are open. Recursing without a limit would use stack for each level.
TEST(HtmlCleaner, DeepNestingCostsNoStack) {
  std::string deep;
  for (int i = 0; i < 1000; ++i) deep += "<div><span>";
  deep += "바닥<b>굵게</b>";
  // The b around the last word is expected to be gone: below the depth limit elements are no
  // longer converted, only their text is joined on. That is why the search is for both words side
  // by side, directly inside a div. Only the start of the result is printed on failure, as the
  // whole is very long.
  const std::string html = PlainHtml(deep);
  // Past the converter's depth only the text is taken.
  EXPECT_NE(html.find("<div>바닥굵게</div>"), std::string::npos) << html.substr(0, 200);
}

// A colouring tool's box as SmartEditor 2 keeps it: numbers, lines, the tool's credit and mark.
std::string NumberedBox(std::string_view Numbers, std::string_view Lines, std::string_view Class = "colorscripter-code-table") {
  // The row has three cells: the numbers, then the lines with the credit in a second div of the
  // same cell, then the mark. Credit and mark must therefore be removed by what they are, since
  // dropping whole cells would either keep the credit or lose the code. The outer div is what
  // remains around the pre in the expected results.
  return "<div style=\"color:#f0f0f0\"><table class=\"" + std::string(Class) + "\" cellspacing=\"0\"><tr><td style=\"padding:6px\"><div>" +
         std::string(Numbers) + "</div></td><td><div>" + std::string(Lines) +
         "</div><div style=\"text-align:right\"><a href=\"http://colorscripter.com/info#e\">Colored by Color Scripter</a></div></td>"
         "<td><a href=\"http://colorscripter.com/info#e\"><span>cs</span></a></td></tr></table></div>";
}

// A table is turned into a code block only when its shape proves it to be numbered code. The rows
// that must stay tables matter as much as the others, because a wrong guess would destroy an
// ordinary table of the author's.
TEST(HtmlCleaner, LineNumberedCodeIsCode) {
  // A plain body keeps its divisions: the tool's box stays around the code.
  const std::string numbers3 = "<div>1</div><div>2</div><div>3</div>";
  // The numbers have to run 1, 2, 3 beside as many lines: "1, 3" beside two lines stays a table,
  // and so does a lone 1 without a tool's class. More than one row, or a third cell holding real
  // text, also rules code out. In code "&nbsp;" becomes a plain space, so four of them give four
  // columns of indentation and a line with just one is still a line. Language names are lowered,
  // and one with a quote in it is left out whole.
  const TMarkupCase cases[] = {
      {"each line and its indentation, the credit and the mark dropped",
       NumberedBox(numbers3, "<div>int&nbsp;f()&nbsp;{</div><div>&nbsp;&nbsp;&nbsp;&nbsp;<span style=\"color:#f39\">return</span>&nbsp;a&nbsp;&lt;&nbsp;b;</div><div>}</div>"),
       "<div><pre><code>int f() {<br>    return a &lt; b;<br>}</code></pre></div>"},
      {"a tab stays a tab", NumberedBox("<div>1</div><div>2</div>", "<div>a</div><div>\tb</div>"),
       "<div><pre><code>a<br>\tb</code></pre></div>"},
      {"a blank line inside the code stays", NumberedBox(numbers3, "<div>a</div><div>&nbsp;</div><div>b</div>"),
       "<div><pre><code>a<br> <br>b</code></pre></div>"},
      {"any tool's two columns of numbers and lines",
       "<table><tbody><tr><td><p>1</p><p>2</p></td><td><p>x = 1</p><p>y = 2</p></td></tr></tbody></table>",
       "<pre><code>x = 1<br>y = 2</code></pre>"},
      {"numbers that do not count lines make a table",
       "<table><tr><td>1<br>3</td><td>가<br>나</td></tr></tbody></table>",
       "<table border=\"1\"><tbody><tr><td>1<br>3</td><td>가<br>나</td></tr></tbody></table>"},
      {"one number in a table of no tool is a table", "<table><tr><td>1</td><td>첫째</td></tr></tbody></table>",
       "<table border=\"1\"><tbody><tr><td>1</td><td>첫째</td></tr></tbody></table>"},
      {"a table of two rows is a table", "<table><tr><td>1</td><td>가</td></tr><tr><td>2</td><td>나</td></tr></tbody></table>",
       "<table border=\"1\"><tbody><tr><td>1</td><td>가</td></tr><tr><td>2</td><td>나</td></tr></tbody></table>"},
      {"a third cell with more than a mark makes a table",
       "<table><tr><td>1<br>2</td><td>a<br>b</td><td>설명이 있는 칸</td></tr></tbody></table>",
       "<table border=\"1\"><tbody><tr><td>1<br>2</td><td>a<br>b</td><td>설명이 있는 칸</td></tr></tbody></table>"},
      {"a plain pre names its language", "<pre class=\"language-Python\">x = 1</pre>",
       "<pre><code class=\"language-python\">x = 1</code></pre>"},
      {"a language that is no plain word is left out", "<pre class=\"language-a&quot;onload\">x</pre>",
       "<pre><code>x</code></pre>"},
  };
  for (const auto& c : cases) EXPECT_EQ(PlainHtml(c.Markup), c.Want) << c.Label;
}

// On the mobile view a picture may arrive as a span or a video, so the class and the extra
// attributes decide what an element is, not its tag name.
TEST(HtmlCleaner, OldEditorOnTheMobileView) {
  // The whole query is cut from a picture's address, even the empty "?type=". In the GIF row src
  // and data-gif-url both shorten to the same g.gif, so the row does not tell which of the two is
  // read. The class _gifmp4 alone is not enough: without a GIF address the video becomes a link.
  // The spacer takes its div along, for otherwise a blank line would stand between the two
  // paragraphs.
  const TMarkupCase cases[] = {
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
  for (const auto& c : cases) EXPECT_EQ(PlainHtml(c.Markup), c.Want) << c.Label;
}

}  // namespace
}  // namespace tavrin
