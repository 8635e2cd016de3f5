// The converter, case by case: the Markdown it writes for each element of the
// set, and that CommonMark renders that Markdown back to the same text and the
// same bold runs, links, pictures, list items and headings.
#include "formats/markdown/HtmlToMarkdown.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/helpers/MarkdownShape.h"

namespace tavrin {
namespace {

// One row of the table: the HTML put in and the exact Markdown wanted out, with no newline at its
// end. Name does double duty, as the text printed on a failure and, through CaseName, as part of
// the test's own name, so two rows must not share one.
struct ConversionCase {
  const char* Name;
  const char* Html;
  const char* Markdown;
  // How many pieces of HTML the converter reports leaving in its Markdown. A whole table kept as
  // HTML counts once, whatever its cells hold; a coloured span and an underline in one paragraph
  // count 2; three alignment boxes count 3. Typed characters that only look like a tag are escaped
  // and count 0.
  int RawHtml;
};

// Some rows rest on CommonMark's rules. A list inside an item is indented by the width of its
// marker, so "1. " asks for three blanks. Two lists in a row change their marker, "-" to "+" or
// "1." to "1)", or they would be read as one. A closing "**" after punctuation and right before a
// letter does not end a bold run, so "바다(海)" followed by "는" is written with <strong>, while "협재
// 해변" followed by "에" can keep its asterisks. A code block holding three backticks needs a fence
// of four.
const ConversionCase ConversionCases[] = {
    {"paragraphs", "<p>안녕하세요.</p>\n<p>둘째 문단</p>", "안녕하세요.\n\n둘째 문단", 0},
    {"hard break", "<p>첫 줄<br>둘째 줄</p>", "첫 줄\\\n둘째 줄", 0},
    {"break at the end shows nothing", "<p><br>끝<br></p>", "끝", 0},
    {"bold italic strike", "<p><b>굵게</b> <i>기울임</i> <s>취소</s> <strong>강조</strong></p>",
     "**굵게** *기울임* ~~취소~~ **강조**", 0},
    {"nested emphasis", "<p><strong>아주 <em>중요</em>한</strong> 말</p>", "**아주 *중요*한** 말", 0},
    {"bold inside bold is one run", "<p><b>바깥 <b>안</b></b></p>", "**바깥 안**", 0},
    {"blanks move out of a run", "<p>아주<b> 굵게 </b>말</p>", "아주 **굵게** 말", 0},
    {"breaks move out of a run", "<p><b>굵게<br></b>다음 <a href=\"http://x.test/\"><br>링크</a></p>",
     "**굵게**\\\n다음\\\n[링크](http://x.test/)", 0},
    {"empty runs vanish", "<p><b></b>글<i> </i>자</p>", "글 자", 0},
    {"headings", "<h2>제목</h2><h3>C#</h3>", "## 제목\n\n### C\\#", 0},
    {"bullet list", "<ul><li>하나</li><li>둘</li></ul>", "- 하나\n- 둘", 0},
    {"nested lists", "<ol><li>고기<ul><li>돼지</li><li>소</li></ul></li><li>김치</li></ol>",
     "1. 고기\n   - 돼지\n   - 소\n2. 김치", 0},
    {"ordered list with a start", "<ol start=\"3\"><li>셋</li><li>넷</li></ol>", "3. 셋\n4. 넷", 0},
    {"two lists in a row stay two", "<ul><li>가</li></ul><ul><li>나</li></ul><ol><li>다</li></ol><ol><li>라</li></ol>",
     "- 가\n\n+ 나\n\n1. 다\n\n1) 라", 0},
    {"item of two paragraphs", "<ul><li><p>첫</p><p>둘</p></li></ul>", "- 첫\n\n  둘", 0},
    {"quotation", "<blockquote><p>인용</p><p>둘째</p></blockquote>", "> 인용\n>\n> 둘째", 0},
    {"quotation holding a list", "<blockquote><ul><li>가</li><li>나</li></ul></blockquote>", "> - 가\n> - 나", 0},
    {"line", "<p>위</p><hr><p>아래</p>", "위\n\n---\n\n아래", 0},
    {"code block with backticks inside", "<pre><code>a ``` b<br>  줄 &lt;b&gt;</code></pre>",
     "````\na ``` b\n  줄 <b>\n````", 0},
    {"code span", "<p>변수 <code>a`b</code> 와 <code>*x*</code></p>", "변수 ``a`b`` 와 `*x*`", 0},
    {"link", "<p><a href=\"http://x.test/a b(1)\">링크</a> 뒤</p>", "[링크](http://x.test/a%20b%281%29) 뒤", 0},
    {"link without address is text", "<p><a name=\"top\">위</a></p>", "위", 0},
    {"picture", "<p><img src=\"1.jpg\" alt=\"창문 [1]\"></p>", "![창문 \\[1\\]](1.jpg)", 0},
    {"linked picture", "<p><a href=\"http://x.test/\"><img src=\"2.png\"></a></p>", "[![](2.png)](http://x.test/)", 0},
    {"simple table", "<table><tr><th>재료</th><th>양</th></tr><tr><td>김치</td><td><p>1/4 | 포기</p></td></tr></table>",
     "| 재료 | 양 |\n| --- | --- |\n| 김치 | 1/4 \\| 포기 |", 0},
    {"short row is filled", "<table><tr><th>가</th><th>나</th></tr><tr><td><b>다</b></td></tr></table>",
     "| 가 | 나 |\n| --- | --- |\n| **다** | |", 0},
    {"a cell's lines stay lines", "<table><thead><tr><td>평</td></tr></thead><tr><td><p>맛 5</p><p>값 4<br>양 3</p><p><br></p></td></tr></table>",
     "| 평 |\n| --- |\n| 맛 5<br>값 4<br>양 3 |", 0},
    {"a cell's typed \"<br>\" is text", "<table><tr><th>&lt;br&gt;</th></tr></table>", "| \\<br> |\n| --- |", 0},
    {"a table without a header row stays HTML", "<table><tr><td>가</td><td>나</td></tr><tr><td>다</td><td>라</td></tr></table>",
     "<table><tbody><tr><td>가</td><td>나</td></tr><tr><td>다</td><td>라</td></tr></tbody></table>", 1},
    {"code keeps its language", "<pre><code class=\"language-javascript\">let a;<br>  f(a);</code></pre>",
     "```javascript\nlet a;\n  f(a);\n```", 0},
    {"a language that is no plain word is left out", "<pre><code class=\"language-x`y\">a</code></pre>", "```\na\n```", 0},
    {"merged cells stay HTML", "<table><tr><td colspan=\"2\">합친 칸</td></tr><tr><td>가</td><td>나</td></tr></table>",
     "<table><tbody><tr><td colspan=\"2\">합친 칸</td></tr><tr><td>가</td><td>나</td></tr></tbody></table>", 1},
    {"Markdown characters in text",
     "<p>*별* _밑줄_ [괄호] &lt;태그&gt; \\ 역슬래시 `틱` ~물결~ 100% a|b</p>",
     "\\*별\\* \\_밑줄\\_ \\[괄호\\] \\<태그> \\\\ 역슬래시 \\`틱\\` \\~물결\\~ 100% a|b", 0},
    {"characters special at a line start",
     "<p># 해시<br>- 대시<br>1. 숫자<br>2) 괄호<br>&gt; 인용<br>+ 더하기<br>= 같음</p>",
     "\\# 해시\\\n\\- 대시\\\n1\\. 숫자\\\n2\\) 괄호\\\n\\> 인용\\\n\\+ 더하기\\\n\\= 같음", 0},
    {"text that looks like a reference", "<p>&amp;amp; 와 A &amp; B</p>", "\\&amp; 와 A & B", 0},
    {"bold closing before a Hangul letter after a quote", "<p><b>\"바다\"</b>를 봤다</p>",
     "<strong>\"바다\"</strong>를 봤다", 1},
    {"bold closing before a Hangul letter after a bracket", "<p><b>바다(海)</b>는 넓다</p>",
     "<strong>바다(海)</strong>는 넓다", 1},
    {"bold opening after a Hangul letter before a quote", "<p>나는<b>\"바다\"</b></p>", "나는<strong>\"바다\"</strong>", 1},
    {"bold between Hangul letters", "<p><b>협재 해변</b>에 갔다</p>", "**협재 해변**에 갔다", 0},
    {"italic closing after punctuation", "<p><i>정말?</i>이라고</p>", "<em>정말?</em>이라고", 1},
    {"bold link before a Hangul letter", "<p><b><a href=\"http://x.test/\">굵은 링크</a></b>입니다</p>",
     "<strong>[굵은 링크](http://x.test/)</strong>입니다", 1},
    {"shortcode-looking text", "<p>{{&lt; youtube abc &gt;}} 와 {{% note %}}</p>", "{\\{\\< youtube abc >}} 와 {\\{% note %}}", 0},
    {"Liquid-looking text", "<p>{% raw %} {{ page.title }}</p>", "{% raw %} {\\{ page.title }}", 0},
    {"shortcode-looking code stays HTML", "<pre><code>{{&lt; x &gt;}}<br>y</code></pre>",
     "<pre><code>&#123;&#123;&lt; x &gt;}}&#10;y</code></pre>", 1},
    {"element outside the set", "<p>영상</p><iframe src=\"http://v.test/1\"></iframe>",
     "영상\n\n<iframe src=\"http://v.test/1\"></iframe>", 1},
    {"script is dropped", "<p>가</p><script>alert(1)</script>", "가", 0},
    {"wrappers keep their text; colour and underline stay HTML",
     "<p><span style=\"color:red\">빨강</span> <font size=\"3\">글</font><u>밑</u></p>",
     "<span style=\"color:#ff0000\">빨강</span> 글<u>밑</u>", 2},
    {"a span's look is a checked style, nothing else of it",
     "<p><span style=\"background-color:#fff8b2;font-size:19px;background:url(javascript:x);position:fixed\">형광</span> 끝</p>",
     "<span style=\"background-color:#fff8b2;font-size:19px\">형광</span> 끝", 1},
    {"emphasis inside a look stays Markdown", "<p><u><b>굵은 밑줄</b></u>이다</p>", "<u>**굵은 밑줄**</u>이다", 1},
    {"an aligned paragraph goes into an HTML box, its text still Markdown",
     "<p style=\"text-align:center\">가운데 <b>굵게</b></p><p>그냥</p>",
     "<div style=\"text-align:center\">\n\n가운데 **굵게**\n\n</div>\n\n그냥", 1},
    {"a run of blocks of one alignment shares one box",
     "<p style=\"text-align:center\"><img src=\"1.png\"></p><h3 style=\"text-align:center\">제목</h3>"
     "<p style=\"text-align:right\">오른쪽</p>",
     "<div style=\"text-align:center\">\n\n![](1.png)\n\n### 제목\n\n</div>\n\n<div style=\"text-align:right\">\n\n오른쪽\n\n</div>", 2},
    {"a box's alignment holds for each block it holds that names none",
     "<div style=\"text-align:center\"><p>하나</p><p style=\"text-align:right\">둘</p><p>셋</p></div>",
     "<div style=\"text-align:center\">\n\n하나\n\n</div>\n\n<div style=\"text-align:right\">\n\n둘\n\n</div>\n\n"
     "<div style=\"text-align:center\">\n\n셋\n\n</div>", 3},
    {"an alignment a hostile style hides in", "<p style=\"text-align:center;position:absolute;top:0\">가</p>",
     "<div style=\"text-align:center\">\n\n가\n\n</div>", 1},
    {"a left alignment is how text runs anyway", "<p style=\"text-align:left\">왼쪽</p>", "왼쪽", 0},
    {"an aligned list item's paragraphs", "<ul><li><p style=\"text-align:right\">항목</p></li></ul>",
     "- <div style=\"text-align:right\">\n\n  항목\n\n  </div>", 1},
    {"a cell with a look keeps its table HTML",
     "<table><thead><tr><th>이름</th></tr></thead><tbody><tr><td style=\"text-align:center;background-color:#fff599\">값</td></tr></tbody></table>",
     "<table><thead><tr><th>이름</th></tr></thead><tbody><tr><td style=\"text-align:center;background-color:#fff599\">값</td></tr></tbody></table>", 1},
    {"a cell with an aligned paragraph keeps its table HTML",
     "<table><thead><tr><th>이름</th></tr></thead><tbody><tr><td><p style=\"text-align:right\">값</p></td></tr></tbody></table>",
     "<table><thead><tr><th>이름</th></tr></thead><tbody><tr><td><p style=\"text-align:right\">값</p></td></tr></tbody></table>", 1},
    {"a span of colour in a Markdown cell", "<table><thead><tr><th>이름</th></tr></thead><tbody><tr><td><span style=\"color:#f00\">값</span></td></tr></tbody></table>",
     "| 이름 |\n| --- |\n| <span style=\"color:#ff0000\">값</span> |", 1},
    {"divisions are paragraphs", "<div>줄 하나</div><div>줄 둘<br></div>", "줄 하나\n\n줄 둘", 0},
    {"blanks fold", "<p>  여러   칸\n\n  띄움 </p>", "여러 칸 띄움", 0},
    {"empty post", "", "", 0},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ConversionCase. Without it a failure would show the struct as raw bytes instead of the row's
// name.
void PrintTo(const ConversionCase& Case, std::ostream* Out) { *Out << Case.Name; }

// Holds no state of its own; it only carries the row, so the two tests below run separately on
// each one.
class HtmlToMarkdownTest : public ::testing::TestWithParam<ConversionCase> {};

// Pins the output character by character. A change of style that renders the same, such as "*" for
// a bullet instead of "-", fails here and nowhere else in the pair, and the table has to follow
// it.
TEST_P(HtmlToMarkdownTest, WritesTheExpectedMarkdown) {
  const ConversionCase& c = GetParam();
  const TMarkdownText result = HtmlToMarkdown(c.Html);
  EXPECT_EQ(result.Markdown, c.Markdown);
  EXPECT_EQ(result.RawHtml, c.RawHtml);
}

// Guards against Markdown that matches the table and yet means something else. The converter's
// text goes through a CommonMark renderer, and the shape of the resulting HTML is compared with
// the shape of the HTML that went in. An unescaped "1." at the start of a line, for example, would
// come back as a list item where the original had plain text.
TEST_P(HtmlToMarkdownTest, RendersBackToTheSameTextAndStructure) {
  const ConversionCase& c = GetParam();
  const TMarkdownText result = HtmlToMarkdown(c.Html);
  const std::string rendered = test::RenderMarkdown(result.Markdown);
  const test::TPostShape original = test::ShapeOf(c.Html);
  const test::TPostShape back = test::ShapeOf(rendered);
  // The shapes are compared as descriptions, so a mismatch prints as readable text, and the
  // rendered HTML is added to show where it came from.
  EXPECT_EQ(test::Describe(back), test::Describe(original)) << rendered;
}

// GoogleTest takes only ASCII letters, digits and underscores in a parameter's name and wants each
// name once in a suite. Everything else becomes "_", one for each byte: "hard break" turns into
// "hard_break". Two names that differ only in blanks or punctuation would therefore collide, so a
// new row needs a name that differs in its letters or digits.
std::string CaseName(const ::testing::TestParamInfo<ConversionCase>& Info) {
  std::string name;
  for (const char* p = Info.param.Name; *p != '\0'; ++p)
    name += (*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') ? *p : '_';
  return name;
}

// A row added to ConversionCases is picked up here by itself and runs through both tests above.
// ValuesIn copies the rows, and their pointers stay good because they point to string literals.
INSTANTIATE_TEST_SUITE_P(Elements, HtmlToMarkdownTest, ::testing::ValuesIn(ConversionCases), CaseName);

// Opens 10,000 elements, 5,000 of each kind, and closes none, with the one word of text at the
// very bottom. A walk that called itself once for each level without a limit could run out of
// stack. The test asks only that the call returns and the word survives; what markup is left
// around it is not pinned.
TEST(HtmlToMarkdown, DeepNestingIsBoundedAndKeepsTheText) {
  std::string html;
  for (int i = 0; i < 5000; ++i) html += "<div><span>";
  html += "바닥";
  const TMarkdownText result = HtmlToMarkdown(html);
  EXPECT_NE(result.Markdown.find("바닥"), std::string::npos);
}

}  // namespace
}  // namespace tavrin
