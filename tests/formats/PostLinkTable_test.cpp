// Links between a blog's own posts: which addresses name a post of the blog,
// and the one pass that points them at their new places in HTML and in the
// Markdown our converter writes, leaving everything else as it was.
#include "formats/PostLinkTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "formats/RedirectList.h"
#include "sites/SiteTable.h"
#include "testsites/EnvironmentVariable.h"

namespace tavrin {
namespace {

constexpr const char* Post = "223456789012";

struct AddressCase {
  const char* Url;
  const char* PostId;  // "" for no post of the blog
};

const AddressCase AddressCases[] = {
    {"https://blog.naver.com/myblog/223456789012", Post},
    {"http://blog.naver.com/myblog/223456789012", Post},
    {"https://m.blog.naver.com/myblog/223456789012", Post},
    {"//blog.naver.com/myblog/223456789012", Post},
    {"HTTPS://Blog.Naver.com/MyBlog/223456789012", Post},
    {"https://blog.naver.com/myblog/223456789012/", Post},
    {"https://blog.naver.com/myblog/223456789012#comment", Post},
    {"https://blog.naver.com/myblog/223456789012?fromRss=true&trackingCode=rss", Post},
    {"https://blog.naver.com/PostView.naver?blogId=myblog&logNo=223456789012", Post},
    {"https://blog.naver.com/PostView.naver?logNo=223456789012&blogId=myblog", Post},
    {"https://blog.naver.com/PostView.naver?redirect=Dlog&widgetTypeCall=true&logNo=223456789012&blogId=myblog&directAccess=false", Post},
    {"https://m.blog.naver.com/PostView.naver?blogId=myblog&logNo=223456789012&navType=tl", Post},
    {"http://m.blog.naver.com/PostView.naver?logNo=223456789012&blogId=myblog", Post},
    {"https://blog.naver.com/PostView.nhn?blogId=myblog&logNo=223456789012", Post},
    {"https://blog.naver.com/myblog?Redirect=Log&logNo=223456789012", Post},
    {" https://blog.naver.com/myblog/223456789012 ", Post},
    // Not a post of the blog.
    {"https://blog.naver.com/otherblog/223456789012", ""},
    {"https://blog.naver.com/myblogx/223456789012", ""},
    {"https://blog.naver.com/PostView.naver?blogId=otherblog&logNo=223456789012", ""},
    {"https://blog.naver.com/PostView.naver?xblogId=myblog&logNo=223456789012", ""},
    {"https://blog.naver.com/PostView.naver?blogId=myblog", ""},
    {"https://blog.naver.com/PostList.naver?blogId=myblog&categoryNo=3", ""},
    {"https://blog.naver.com/myblog", ""},
    {"https://blog.naver.com/myblog/", ""},
    {"https://blog.naver.com/myblog/223456789012abc", ""},
    {"https://blog.naver.com/myblog/2234/5678", ""},
    {"https://blog.naver.com.example.org/myblog/223456789012", ""},
    {"https://example.org/myblog/223456789012", ""},
    {"https://example.org/?u=https://blog.naver.com/myblog/223456789012", ""},
    {"ftp://blog.naver.com/myblog/223456789012", ""},
    {"/myblog/223456789012", ""},
    {"javascript:location='https://blog.naver.com/myblog/223456789012'", ""},
    {"", ""},
};

TEST(OwnPostAddress, NamesAPostOfTheBlogInEveryFormTheSiteUsesAndNothingElse) {
  const TOwnPostAddress address(SiteNaverNow, "myblog");
  for (const auto& c : AddressCases) {
    SCOPED_TRACE(c.Url);
    EXPECT_EQ(address.PostIdOf(c.Url), c.PostId);
  }
  // A blog of another site is not this one's.
  EXPECT_EQ(TOwnPostAddress(SiteDaum, "myblog").PostIdOf("https://blog.naver.com/myblog/223456789012"), "");
  EXPECT_EQ(TOwnPostAddress(SiteDaum, "myblog").PostIdOf("http://blog.daum.net/myblog/1234"), "1234");
}

// The stand-in in place of the site: the address the blog is read from is its own too.
TEST(OwnPostAddress, TheBaseTheBlogIsReadFromIsOneOfItsHosts) {
  const char* saved = std::getenv("TAVRIN_NAVERNOW_BLOG_BASE");
  const std::string before = saved != nullptr ? saved : "";
  ::setenv("TAVRIN_NAVERNOW_BLOG_BASE", "http://127.0.0.1:4567", 1);
  const TOwnPostAddress address(SiteNaverNow, "myblog");
  if (saved != nullptr)
    ::setenv("TAVRIN_NAVERNOW_BLOG_BASE", before.c_str(), 1);
  else
    ::unsetenv("TAVRIN_NAVERNOW_BLOG_BASE");
  EXPECT_EQ(address.PostIdOf("http://127.0.0.1:4567/myblog/223456789012"), Post);
  EXPECT_EQ(address.PostIdOf("http://127.0.0.1:4568/myblog/223456789012"), "");
  EXPECT_EQ(address.PostIdOf("https://blog.naver.com/myblog/223456789012"), Post);
}

TPostLinkTable Table() {
  TPostLinkTable table(SiteNaverNow, "myblog");
  table.Add("223456789012", {"/posts/바다/", "../바다/"});
  table.Add("223456789013", {"/posts/산/", "../산/"});
  // A second post of one id keeps the first one's place.
  table.Add("223456789012", {"/posts/바다-2/", "../바다-2/"});
  return table;
}

struct RewriteCase {
  const char* Body;
  const char* Written;
};

const RewriteCase HtmlCases[] = {
    {R"(<a href="https://blog.naver.com/myblog/223456789012">바다</a>)", R"(<a href="../바다/">바다</a>)"},
    {R"(<a href='https://m.blog.naver.com/myblog/223456789013'>산</a>)", R"(<a href='../산/'>산</a>)"},
    {R"(<a href=https://blog.naver.com/myblog/223456789013>산</a>)", R"(<a href=../산/>산</a>)"},
    {R"(<A class="x" HREF = "https://blog.naver.com/PostView.naver?logNo=223456789012&amp;blogId=myblog&amp;redirect=Dlog">x</A>)",
     R"(<A class="x" HREF = "../바다/">x</A>)"},
    {"<a\nhref=\"https://blog.naver.com/myblog/223456789012\">x</a>", "<a\nhref=\"../바다/\">x</a>"},
    // A ">" inside a quoted value ends no tag.
    {R"(<a title="a>b" href="https://blog.naver.com/myblog/223456789012">x</a>)", R"(<a title="a>b" href="../바다/">x</a>)"},
    // Two links in one tag's neighbourhood, one of them to a post the run does not write.
    {R"(<a href="https://blog.naver.com/myblog/223456789012">a</a><a href="https://blog.naver.com/myblog/999">b</a>)",
     R"(<a href="../바다/">a</a><a href="https://blog.naver.com/myblog/999">b</a>)"},
    // Other blogs, other sites, text and other attributes stay.
    {R"(<a href="https://blog.naver.com/other/223456789012">x</a>)", R"(<a href="https://blog.naver.com/other/223456789012">x</a>)"},
    {R"(<p>https://blog.naver.com/myblog/223456789012</p>)", R"(<p>https://blog.naver.com/myblog/223456789012</p>)"},
    {R"(<div data-href="https://blog.naver.com/myblog/223456789012">x</div>)", R"(<div data-href="https://blog.naver.com/myblog/223456789012">x</div>)"},
    {R"(<img src="https://blog.naver.com/myblog/223456789012">)", R"(<img src="https://blog.naver.com/myblog/223456789012">)"},
    {R"(<p>href="https://blog.naver.com/myblog/223456789012"</p>)", R"(<p>href="https://blog.naver.com/myblog/223456789012"</p>)"},
    {R"(<a title='href="https://blog.naver.com/myblog/223456789012"'>x</a>)", R"(<a title='href="https://blog.naver.com/myblog/223456789012"'>x</a>)"},
    // The post's own link (where its video could not be had) still leads to the old post.
    {R"(<a href="https://blog.naver.com/myblog/223456789099">[동영상] 영상</a>)", R"(<a href="https://blog.naver.com/myblog/223456789099">[동영상] 영상</a>)"},
    // Cut short: nothing is read past the end.
    {R"(<a href="https://blog.naver.com/myblog/223456789012)", R"(<a href="https://blog.naver.com/myblog/223456789012)"},
    {R"(<a href)", R"(<a href)"},
    {R"(<a href=)", R"(<a href=)"},
};

TEST(PostLinkTable, HtmlLinksToTheRunsPostsLeadToTheirNewPlaces) {
  TPostLinkTable table = Table();
  table.Add("223456789099", {"/posts/영상/", "../영상/"});
  for (const auto& c : HtmlCases) {
    SCOPED_TRACE(c.Body);
    EXPECT_EQ(table.RewriteLinks(c.Body, TBodySyntax::Html, "223456789099"), c.Written);
  }
  EXPECT_EQ(table.Find("223456789012")->Path, "/posts/바다/");
  EXPECT_EQ(table.Find("999"), nullptr);
}

const RewriteCase MarkdownCases[] = {
    {"[바다](https://blog.naver.com/myblog/223456789012)", "[바다](../바다/)"},
    {"앞 [산](https://m.blog.naver.com/PostView.naver?blogId=myblog&logNo=223456789013) 뒤", "앞 [산](../산/) 뒤"},
    {"**[굵게](https://blog.naver.com/myblog/223456789012)**와 [산](http://blog.naver.com/myblog/223456789013)",
     "**[굵게](../바다/)**와 [산](../산/)"},
    // The raw HTML the converter leaves (a table it cannot write).
    {"<table><tr><td><a href=\"https://blog.naver.com/PostView.naver?blogId=myblog&amp;logNo=223456789012\">x</a></td></tr></table>",
     "<table><tr><td><a href=\"../바다/\">x</a></td></tr></table>"},
    // Code shows what was written: a span, a block, a span of a longer run.
    {"`[바다](https://blog.naver.com/myblog/223456789012)`", "`[바다](https://blog.naver.com/myblog/223456789012)`"},
    {"```\n[바다](https://blog.naver.com/myblog/223456789012)\n<a href=\"https://blog.naver.com/myblog/223456789012\">\n```\n"
     "[산](https://blog.naver.com/myblog/223456789013)",
     "```\n[바다](https://blog.naver.com/myblog/223456789012)\n<a href=\"https://blog.naver.com/myblog/223456789012\">\n```\n"
     "[산](../산/)"},
    {"`` a ` [바다](https://blog.naver.com/myblog/223456789012) `` [산](https://blog.naver.com/myblog/223456789013)",
     "`` a ` [바다](https://blog.naver.com/myblog/223456789012) `` [산](../산/)"},
    // An escaped backtick opens no code; an unclosed run neither.
    {"\\` [바다](https://blog.naver.com/myblog/223456789012) \\`", "\\` [바다](../바다/) \\`"},
    {"` [바다](https://blog.naver.com/myblog/223456789012)", "` [바다](../바다/)"},
    // Text that only looks like a link's end, and other addresses, stay.
    {"\\](https://blog.naver.com/myblog/223456789012)", "\\](https://blog.naver.com/myblog/223456789012)"},
    {"https://blog.naver.com/myblog/223456789012", "https://blog.naver.com/myblog/223456789012"},
    {"[다른 블로그](https://blog.naver.com/other/223456789012)", "[다른 블로그](https://blog.naver.com/other/223456789012)"},
    {"[바다](https://blog.naver.com/myblog/223456789012", "[바다](https://blog.naver.com/myblog/223456789012"},
};

TEST(PostLinkTable, MarkdownLinksToTheRunsPostsLeadToTheirNewPlacesOutsideCode) {
  const TPostLinkTable table = Table();
  for (const auto& c : MarkdownCases) {
    SCOPED_TRACE(c.Body);
    EXPECT_EQ(table.RewriteLinks(c.Body, TBodySyntax::Markdown, "1"), c.Written);
  }
  // HTML has no code of backticks: the link in it is a link.
  EXPECT_EQ(table.RewriteLinks("`<a href=\"https://blog.naver.com/myblog/223456789012\">`", TBodySyntax::Html, "1"),
            "`<a href=\"../바다/\">`");
}

TEST(PostLinkTable, AnEmptyTableLeavesTheBodyAsItIs) {
  const TPostLinkTable table(SiteNaverNow, "myblog");
  const std::string body = R"(<a href="https://blog.naver.com/myblog/223456789012">x</a>)";
  EXPECT_EQ(table.RewriteLinks(body, TBodySyntax::Html, ""), body);
}

TEST(RedirectList, ListsEachPostWithAHeaderAndQuotesWhatWouldEndAField) {
  TRedirectList list;
  list.Add("https://blog.naver.com/myblog/1", "/posts/바다/");
  list.Add("https://example.org/a,b", "/posts/\"q\"/");
  EXPECT_EQ(list.Text(), "\xEF\xBB\xBF" "old_url,new_path\r\n"
                         "https://blog.naver.com/myblog/1,/posts/바다/\r\n"
                         "\"https://example.org/a,b\",\"/posts/\"\"q\"\"/\"\r\n");
  EXPECT_EQ(RedirectListPath("webroot/blog/naver-now_myblog.xml"), "webroot/blog/naver-now_myblog.redirects.csv");
  EXPECT_EQ(RedirectListPath("b/naver-now_myblog.wordpress.xml"), "b/naver-now_myblog.wordpress.redirects.csv");
  EXPECT_EQ(RedirectListPath("b/backup"), "b/backup.redirects.csv");
}

}  // namespace
}  // namespace tavrin
