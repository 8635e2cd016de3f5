#include <gtest/gtest.h>

#include "support/PostHtml.h"

namespace tavrin {
namespace {

struct HtmlCase {
  const char* text;
  const char* expected;
};

TEST(CleanPostHtml, TurnsParagraphsIntoBreaksAndJoinsLines) {
  const HtmlCase cases[] = {
      {"<P>One</P>\r\n<p>Two</p>", "<br>One<br>Two"},
      {"<p class=x>a</p>", "<p class=x>a"},
      {"<P ALIGN=JUSTIFY>a", "<br>a"},
      {"<p align=\"justify\">a", "<p align=\"justify\">a"},
      {"a\rb\nc\r\nd", "a\rb\ncd"},  // only CR LF pairs go
      {"\r</p>\n", ""},              // a pair made by step 2 goes in step 3
      {"<p\r\n>", "<p>"},            // a paragraph made by step 3 comes too late for step 1
      {"<p\r\n align=justify>", "<br>"},
      {"", ""},
      {"가<p>나", "가<br>나"},
  };
  for (const auto& c : cases) EXPECT_EQ(CleanPostHtml(c.text), c.expected) << c.text;
}

TEST(CleanPostHtml, DisarmsEventHandlers) {
  const HtmlCase cases[] = {
      {"<img src=a.gif onError=alert(1)>", "<img src=a.gif on error=alert(1)>"},
      {"<a ONCLICK=\"x()\">", "<a on click=\"x()\">"},
      {"<b onMouseOver=a onmouseout=b>", "<b on mouseover=a on mouseout=b>"},
      {"<body onload=go()>", "<body on load=go()>"},
      {"<b onclick = x>", "<b onclick = x>"},  // only the name directly followed by "=" is broken
      {"onclick=onclick=", "on click=on click="},
  };
  for (const auto& c : cases) EXPECT_EQ(CleanPostHtml(c.text), c.expected) << c.text;
}

TEST(CleanPostHtml, DisarmsJavascriptLinks) {
  const HtmlCase cases[] = {
      {"<a href='javascript:go(1)'>", "<a href=\"javascript:void(0)\">"},
      {"<a href=\"JavaScript:go(1)\">x</a>", "<a href=\"javascript:void(0)\">x</a>"},
      {"<a HREF=JavaScript:go(1)>", "<a xhref=javascript:go(1)>"},
      {"<a href='javascript:go(1)>", "<a href=\"javascript:void(0)\"go(1)>"},
      {"<a href=\"javascript:a()\"><a href=\"javascript:b()\">",
       "<a href=\"javascript:void(0)\"><a href=\"javascript:void(0)\">"},
      // The inserted value holds the double-quoted start mark but is not replaced
      // again, and a single-quoted mark inside a replaced value is gone with it.
      {"<a href=\"javascript:x('javascript:y')\">", "<a href=\"javascript:void(0)\">"},
      {"<a href='javascript:x(\"1\")'>", "<a href=\"javascript:void(0)\">"},
      {"<a href=javascript:x onclick=\"javascript:y\">",
       "<a xhref=javascript:x on click=\"javascript:void(0)\">"},
  };
  for (const auto& c : cases) EXPECT_EQ(CleanPostHtml(c.text), c.expected) << c.text;
}

TEST(GetImgSrc, TriesFourCutsAndDecodesAmpersands) {
  const HtmlCase cases[] = {
      {"<IMG SRC='Pic.JPG' border=0>", "Pic.JPG"},
      {"<img src=\"a b.gif\" border=0>", "a b.gif"},
      {"<img src=pic.png width=10>", "pic.png"},
      {"<img src=pic.png>", "pic.png"},
      {"<img src=pic.png/>", "pic.png/"},
      {"<img src=\"\" width=1>", "\"\""},
      {"<img src=\"\">", "\"\""},
      {"<img lowsrc='l.gif' src='s.gif'>", "l.gif"},
      {"<img src='a.php?x=1&amp;y=2'>", "a.php?x=1&y=2"},
      {"<img src='a?x=1&AMP;y=2&Amp;z=3'>", "a?x=1&y=2&z=3"},
      {"<img src='a?x=&amp;amp;'>", "a?x=&amp;"},
      {"<img alt=x>", ""},
      {"<img src=\"unclosed>", "\"unclosed"},
  };
  for (const auto& c : cases) EXPECT_EQ(GetImgSrc(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace tavrin
