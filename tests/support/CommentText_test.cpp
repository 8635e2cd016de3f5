// A comment's text, which anyone may write: only words and line breaks reach an output.
#include "support/CommentText.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

TEST(CommentText, OnlyWordsAndLineBreaksSurvive) {
  const std::pair<const char*, const char*> cases[] = {
      {"안녕<br>하세요", "안녕<br>하세요"},
      {"한 줄<BR/>두 줄<br class=\"x\">세 줄", "한 줄<br>두 줄<br>세 줄"},
      {"줄\n바꿈\r\n끝", "줄<br>바꿈<br>끝"},
      {"<script>alert(1)</script>", "alert(1)"},
      {"<img src=x onerror=alert(1)>사진", "사진"},
      {"<a href=\"javascript:x()\">누르기</a>", "누르기"},
      {"&lt;script&gt;는 글자", "&lt;script&gt;는 글자"},  // the writer's own "<" stays text
      {"a &amp; b &quot;c&quot;", "a &amp; b &quot;c&quot;"},
      {"&amp;lt;b&amp;gt;", "&amp;lt;b&amp;gt;"},          // read once, never twice
      {"1 < 2 그리고", "1 &lt; 2 그리고"},                   // an unclosed "<" is text
      {"<brx>붙은 이름", "붙은 이름"},                       // no line break tag
      {"  <br><br>앞뒤 빈 줄<br>  ", "앞뒤 빈 줄"},
      {"", ""},
  };
  for (const auto& [site, safe] : cases) EXPECT_EQ(SafeCommentHtml(site), safe) << site;
}

TEST(CommentText, PlainTextKeepsLinesAndPicturesAddresses) {
  EXPECT_EQ(CommentPlainText("a &amp; b<br>&lt;3"), "a & b\n<3");
  EXPECT_EQ(CommentPlainText("사진입니다<br><img src=\"https://p.example/a.jpg?x=1&amp;y=2\" alt=\"\">"),
            "사진입니다\nhttps://p.example/a.jpg?x=1&y=2");
  EXPECT_EQ(CommentPlainText(SafeCommentHtml("<b>굵게</b> 끝<br>다음")), "굵게 끝\n다음");
}

}  // namespace
}  // namespace tavrin
