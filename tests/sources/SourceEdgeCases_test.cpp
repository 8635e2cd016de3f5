// Page shapes the stand-in blogs do not show: each served once by a small site of
// its own, to pin down how the sources read them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <mutex>

#include "sources/daum2008/Daum2008Source.h"
#include "sources/naver2008/Naver2008Source.h"
#include "support/DateTime.h"
#include "testsites/Cp949Text.h"
#include "testsites/EnvironmentVariable.h"
#include "testsites/HttpServer.h"

namespace tavrin {
namespace {

using testsites::HttpRequest;
using testsites::HttpResponse;

// Serves fixed bodies by request target (path and query); everything else is a 404.
class PageServer {
public:
  // The handler compares the whole target, so a query with its parameters in another order gets
  // the 404 and its empty body.
  explicit PageServer(std::map<std::string, std::string> Pages)
      : pages_(std::move(Pages)), server_([this](const HttpRequest& Request) {
          std::lock_guard lock(mutex_);
          asked_.push_back(Request.Target);
          const auto it = pages_.find(Request.Target);
          return it == pages_.end() ? HttpResponse{404, "Not Found", {}, "", {}} : HttpResponse{200, "OK", {}, it->second, {}};
        }) {}
  std::string BaseUrl() const { return server_.BaseUrl(); }
  std::vector<std::string> Asked() {
    std::lock_guard lock(mutex_);
    return asked_;
  }

private:
  std::map<std::string, std::string> pages_;
  std::mutex mutex_;
  std::vector<std::string> asked_;
  // Declared last on purpose: members are built in order and destroyed in reverse, so the
  // handler's pages, mutex and list exist before the server starts and outlive it.
  testsites::HttpServer server_;
};

// Gives the tests a direct way to FetchPage, without any site's own parsing on top.
class PageReader : public TBlogSource {
public:
  std::string Read(const std::string& Url) { return FetchPage(Url); }
};

TEST(FetchPage, ReturnsEveryLineWithCrLfWhateverTheSiteUsed) {
  // In the mixed page a lone CR, a lone LF and a CRLF each end one line, so the two LFs in a row
  // leave one blank line. The CR at the very end closes d and adds no further line; a last line
  // without an ending gets one, but an empty page stays empty.
  PageServer site({{"/none", "abc"}, {"/empty", ""}, {"/mixed", "a\rb\n\nc\r\nd\r"}});
  PageReader reader;
  EXPECT_EQ(reader.Read(site.BaseUrl() + "/none"), "abc\r\n");
  EXPECT_EQ(reader.Read(site.BaseUrl() + "/empty"), "");
  EXPECT_EQ(reader.Read(site.BaseUrl() + "/mixed"), "a\r\nb\r\n\r\nc\r\nd\r\n");
  EXPECT_EQ(reader.Read(site.BaseUrl() + "/missing"), "");  // a 404 page is read like any other
}

class NaverEdges : public ::testing::Test {
protected:
  // Takes the pages as UTF-8 and re-encodes them, because this source is fed CP949. Call it before
  // using source, which is empty until then.
  void Serve(std::map<std::string, std::string> Utf8Pages) {
    for (auto& [target, page] : Utf8Pages) page = testsites::Utf8ToCp949(page);
    site.emplace(std::move(Utf8Pages));
    ::setenv("TAVRIN_NAVER_BLOG_BASE", site->BaseUrl().c_str(), 1);
    // Built after the environment variable is set, so the source finds this test's server whenever
    // it looks the address up.
    source.emplace();
    source->BlogId = "myblog";
  }
  // Optional because each test brings its own pages; declared before source, so the server
  // outlives its client.
  std::optional<PageServer> site;
  std::optional<TNaver2008Source> source;
};

// The blog id is compared with its case, and a category whose own link does not match takes the
// number of the next link that does. The last one has no match after it, so its id stays empty,
// yet all three categories are kept.
TEST_F(NaverEdges, NamesAndTitlesKeepTheirBlanksAndIdsNeedTheBlogIdInItsCase) {
  Serve({{"/NBlogMain.nhn?blogId=myblog",
          "<a href=\"javascript:category.viewPostList('MyBlog', '5')\">  여행  </a>\n"
          "<a href=\"javascript:category.viewPostList('myblog', '7')\">일기</a>\n"
          "<a href=\"javascript:category.viewPostList('MYBLOG', '9')\">메모</a>\n"},
         {"/PostListTop.nhn?blogId=myblog&categoryNo=0&viewdate=&postListTopCurrentPage=1",
          "<a href=\"javascript:goPostView('221', 'x')\">  첫 글  </a><td class=\"t5\"><input value=\"2008/03/15\">"}});
  const auto categories = source->ReadCategories();
  ASSERT_EQ(categories.size(), 3u);
  EXPECT_EQ(categories[0].Name, "  여행  ");
  EXPECT_EQ(categories[0].Id, "7");  // taken from the next link that carries "myblog"
  EXPECT_EQ(categories[1].Id, "7");
  EXPECT_EQ(categories[2].Id, "");
  const auto posts = source->ReadListPage(1);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].Title, "  첫 글  ");
  EXPECT_EQ(posts[0].PostId, "221");
  EXPECT_EQ(posts[0].PostDate, KoreaDayCountTime(EncodeDateTime(2008, 3, 15)));
}

TEST_F(NaverEdges, PostViewDivWithoutTheTagMarkGivesNoContent) {
  // Kept in a variable because the content begins with this opening tag, unchanged.
  const std::string div = "<div id=\"post-view\" class=\"post-view pcol2\">";
  Serve({{"/PostView.nhn?blogId=myblog&logNo=1", "<html>" + div + "<p>본문</p></div><!-- 태그 --></html>"},
         {"/PostView.nhn?blogId=myblog&logNo=2", "<html>" + div + "<p>본문</p></div></html>"}});
  // Only PostId is needed to ask for the page. The content runs from the post's div up to the tag
  // comment; on the way a paragraph's opening becomes a line break and its end is dropped.
  TSourcePost withMark;
  withMark.PostId = "1";
  withMark = source->ReadPost(withMark);
  EXPECT_EQ(withMark.Content, div + "<br>본문</div>");
  TSourcePost withoutMark;
  withoutMark.PostId = "2";
  withoutMark = source->ReadPost(withoutMark);
  EXPECT_EQ(withoutMark.Content, "");
}

class DaumEdges : public ::testing::Test {
protected:
  // Unlike the Naver pages these are served as they are written. The key is preset, so the list
  // test can do without a start page.
  void Serve(std::map<std::string, std::string> Pages) {
    site.emplace(std::move(Pages));
    ::setenv("TAVRIN_DAUM_BLOG_BASE", site->BaseUrl().c_str(), 1);
    source.emplace();
    source->BlogId = "daumblog";
    source->DaumBlogKey = "KEY";
  }
  std::optional<PageServer> site;
  std::optional<TDaum2008Source> source;
};

// The footer mark is itself a comment: removing comments first would lose the place to cut, and
// the second category would be listed too.
TEST_F(DaumEdges, MenuIsCutAtItsFooterBeforeCommentsAreRemoved) {
  Serve({{"/daumblog", "<a href=\"/_blog/blogMain.do?blogid=KEY\">"},
         {"/_blog/blogMain.do?blogid=KEY",
          "<a href=\"#\" onclick=\"viewAjaxCateArticle('x?CATEGORYID=1&y')\">하나</a>"
          "<!-- menuFooter1 -->"
          "<a href=\"#\" onclick=\"viewAjaxCateArticle('x?CATEGORYID=2&y')\">둘</a>"}});
  const auto categories = source->ReadCategories();
  ASSERT_EQ(categories.size(), 1u);
  EXPECT_EQ(categories[0].Name, "하나");
  EXPECT_EQ(categories[0].Id, "1");
}

// Here blanks are trimmed from both the number and the title, while the Naver titles above keep
// theirs. The date carries a time of day as well.
TEST_F(DaumEdges, PostNumbersAndTitlesLoseTheirBlanks) {
  Serve({{"/_blog/blogMain.ajax?blogid=KEY&beforePage=0&currentPage=1&maxarticleno=99999999&minarticleno=99999999"
          "&listScale=3&viewKind=B0802&alllist=Y&totalcnt=14",
          "<a href=\"/_blog/BlogView.do?blogid=KEY&articleno= 12 &x=1\">  제목  </a>"
          "<span class=\"date\"><span class=\"number\">2008.03.15 14:30</span>"}});
  const auto posts = source->ReadListPage(1);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].PostId, "12");
  EXPECT_EQ(posts[0].Title, "제목");
  EXPECT_EQ(posts[0].PostDate, KoreaDayCountTime(EncodeDateTime(2008, 3, 15, 14, 30)));
}

}  // namespace
}  // namespace tavrin
