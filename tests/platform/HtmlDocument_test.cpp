// The HTML reader's bounds: ordinary pages parse whole, pages whose parse
// would cost more than their size allows are refused, and what a parse builds
// stays within a fixed multiple of the page's tags.
#include "platform/HtmlDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace tavrin {
namespace {

std::string Repeat(std::string_view Piece, int Times) {
  std::string text;
  for (int i = 0; i < Times; ++i) text += Piece;
  return text;
}

// Formatting elements kept open by stray end tags, then paragraphs that each
// make the parser rebuild all of them: 86 KB that once took gigabytes.
std::string StrayEndTagPage(int Each) {
  std::string page = "<html><body>";
  for (int i = 0; i < Each; ++i) page += "<b id=" + std::to_string(i) + "></zz>";
  return page + Repeat("<p>x</p></zz>", Each) + "</body></html>";
}

size_t CountNodes(const THtmlNode& Node) {
  size_t count = 1;
  for (size_t i = 0; i < Node.ChildCount(); ++i) count += CountNodes(Node.Child(i));
  return count;
}

TEST(HtmlNestingScan, StrayEndTagsCloseNothing) {
  const struct {
    const char* Label;
    std::string Html;
    size_t Deepest;
  } cases[] = {
      {"flat", "<p>a</p><p>b</p>", 1},
      {"nested", "<div><p><b>x</b></p></div>", 3},
      {"stray end tags close nothing", Repeat("<div></zz>", 50), 50},
      {"an end tag closes what opened inside it", "<div><span><b>x</div><div>", 3},
      {"void tags open nothing", "<div><br><img src=x><hr><input></div>", 1},
      {"\"/>\" opens an HTML element all the same", Repeat("<div/>", 20), 20},
      {"inside SVG \"/>\" closes", "<svg>" + Repeat("<path d=\"M0\"/>", 20) + "</svg>", 1},
      {"a comment holds no tags", "<div><!-- <div><div><div> --></div>", 1},
      {"a script holds no tags", "<script>var s = '<div><div><div>';</SCRIPT><p>", 1},
      {"end tags in any case", "<DIV><Span></SPAN></div>", 2},
      {"text with < that is no tag", "<p>1 < 2 <= 3 <3 </p>", 1},
      {"an unfinished tag", "<div><p", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(ScanHtmlTags(c.Html).Deepest, c.Deepest) << c.Label;
  // Each tag looks through the elements open at the time.
  EXPECT_EQ(ScanHtmlTags("<a><b><c></c></b></a>").Work, 0u + 1 + 2 + 3 + 2 + 1);
}

TEST(HtmlDocument, OrdinaryPagesParseWhole) {
  const struct {
    const char* Label;
    std::string Html;
  } cases[] = {
      {"a small page", "<html><body><div class=\"post\"><p>글 <b>굵게</b></p></div></body></html>"},
      {"a thousand paragraphs with an unclosed b", "<b>" + Repeat("<p>글 하나</p>", 1000)},
      {"2,000 nested elements", Repeat("<div><span>", 1000) + "바닥"},
      {"a long table", "<table>" + Repeat("<tr><td>가</td><td>나</td></tr>", 20000) + "</table>"},
  };
  for (const auto& c : cases) {
    const THtmlDocument document(c.Html);
    EXPECT_FALSE(document.Refused()) << c.Label;
    EXPECT_NE(document.Root().AllText(), "") << c.Label;
  }
}

TEST(HtmlDocument, PagesWhoseParseWouldCostTooMuchAreRefused) {
  const struct {
    const char* Label;
    std::string Html;
  } cases[] = {
      {"stray end tags keep formatting elements open (86 KB)", StrayEndTagPage(3000)},
      {"elements nested behind stray end tags", Repeat("<div></zz>", 10000)},
      {"\"/>\" on HTML elements", Repeat("<div/>", 10000)},
      {"formatting elements closed with their paragraph, rebuilt for each after",
       [] {
         std::string page;
         for (int i = 0; i < 3000; ++i) page += "<p><i id=" + std::to_string(i) + "></p>";
         return page + Repeat("<p>x</p>", 3000);
       }()},
      {"nested beyond reason", Repeat("<span><font>", 100000)},
  };
  for (const auto& c : cases) {
    const THtmlDocument document(c.Html);
    EXPECT_TRUE(document.Refused()) << c.Label;
    // Still a document: an empty page's.
    ASSERT_TRUE(document.Root()) << c.Label;
    EXPECT_EQ(document.Root().Tag(), "html") << c.Label;
    EXPECT_EQ(document.Root().AllText(), "") << c.Label;
  }
}

TEST(HtmlDocument, WhatAParseBuildsStaysWithinItsBound) {
  // Just under the point of refusal, the tree still holds no more nodes than the bound.
  for (int each : {10, 100, 1000}) {
    const std::string page = StrayEndTagPage(each);
    const THtmlDocument document(page);
    ASSERT_FALSE(document.Refused()) << each;
    const auto tags = static_cast<size_t>(std::count(page.begin(), page.end(), '<'));
    EXPECT_LE(CountNodes(document.Root()), THtmlDocument::NodesPerTag * (tags + 1) + THtmlDocument::BaseNodes) << each;
  }
}

}  // namespace
}  // namespace tavrin
