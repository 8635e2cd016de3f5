// The today's-Naver source on its own against the stand-in: what each operation
// asks for and what it makes of the answers, quirks included.
#include "sources/navernow/NaverNowSource.h"

#include <gtest/gtest.h>

#include "platform/http/HttpClient.h"
#include "sources/navernow/NaverDateText.h"
#include "support/DateTime.h"
#include "testsites/EnvironmentVariable.h"
#include "testsites/NaverNowBlog.h"
#include "testsites/HttpServer.h"
#include "testsites/NaverNowMarkup.h"
#include "testsites/NaverNowSite.h"
#include "testsites/RequestTarget.h"
#include "tests/helpers/SiteRun.h"
#include "testsites/GzipAnswer.h"

namespace tavrin {
namespace {

using testsites::NaverNowSite;
using testsites::NowBlog;
using testsites::NowPost;

constexpr int64_t RunStart = 1797823200;  // 2026-12-21 12:20 in Korea

// Builds the blog most tests start from: category 7 is a child of 5, and 6 is a nameless divider.
// The "&amp;" in the first name is there to be decoded. Posts count down to 901, newest first, so
// Blog(61) runs from 961 to 901 and Blog(0) has categories but no posts.
NowBlog Blog(int Posts) {
  NowBlog blog;
  blog.BlogId = "src_blog";
  blog.Categories = {{5, "일기 &amp; 생각", 0, false}, {6, "", 0, true}, {7, "하위", 5, false}, {8, "사진", 0, false}};
  // Odd positions go to category 7 and even ones to 8, so Blog(4) puts 903 and 901 in 7. The
  // filter test counts on that split.
  for (int i = 0; i < Posts; ++i)
    blog.Posts.push_back(NowPost{std::to_string(900 + Posts - i), "글 " + std::to_string(i), i % 2 ? 7 : 8,
                                 "2020. 2. 3.", "", testsites::NowEditor::One,
                                 testsites::markup::OneText({"본문"}), {}, {}});
  return blog;
}

using NowRun = test::SiteRun<NaverNowSite, TNaverNowSource>;

// Counts the list pages asked for, apart from category, post and tag requests; each comparison
// adds 0 or 1.
int ListRequests(const NowRun& R) {
  int count = 0;
  for (const auto& target : R.Targets()) count += target.starts_with("/PostTitleListAsync.naver?");
  return count;
}

TEST(TNaverNowSource, CategoriesSkipDividersAndTheAllPostsEntry) {
  NowRun run(Blog(1));
  const auto categories = run.source->ReadCategories();
  // The fixture has four categories, and the divider must drop out: 5, 7 and 8 remain, in menu
  // order.
  ASSERT_EQ(categories.size(), 3u);
  EXPECT_EQ(categories[0].Name, "일기 & 생각");  // as the menu shows it
  EXPECT_EQ(categories[0].Id, "5");
  EXPECT_EQ(categories[1].Name, "하위");
  EXPECT_EQ(categories[2].Id, "8");
  const auto requests = run.site.Log().Entries();
  // A single request to the mobile host has to give the whole list, sub-category included.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Host, NaverNowSite::MobileHostName);
}

TEST(TNaverNowSource, WithoutItsRefererTheMobileApiRefusesAndNothingIsListed) {
  NowRun run(Blog(1));
  THttpClient http;
  // Send reports success for a 403 as well, because an answer did arrive; the refusal shows only
  // in Status.
  ASSERT_TRUE(http.Send("GET", run.site.MobileBaseUrl() + "/api/blogs/src_blog/category-list"));
  EXPECT_EQ(http.Status, 403);
  http.ExtraHeaders = {"Referer: " + run.site.MobileBaseUrl() + "/src_blog"};
  ASSERT_TRUE(http.Send("GET", run.site.MobileBaseUrl() + "/api/blogs/src_blog/category-list"));
  EXPECT_EQ(http.Status, 200);
}

TEST(TNaverNowSource, PagingStopsAtTheLastPageTheTotalNames) {
  NowRun run(Blog(61));  // pages of 30, 30 and 1
  std::vector<size_t> pageSizes;
  for (int page = 1; page <= 3; ++page) {
    // Records gather in listed over all pages, so a page's own size is the growth since before the
    // call: 0 to 30, 30 to 60, 60 to 61.
    const size_t before = run.listed.size();
    EXPECT_TRUE(run.ReadListPage(page)) << page;
    pageSizes.push_back(run.listed.size() - before);
  }
  EXPECT_EQ(pageSizes, (std::vector<size_t>{30, 30, 1}));
  // The total of 61 at 30 a page makes three pages, so the fourth is refused from what is already
  // known, and the request count below stays at 3.
  EXPECT_FALSE(run.ReadListPage(4));
  EXPECT_EQ(ListRequests(run), 3);  // page 4 is not asked for
  EXPECT_EQ(run.listed.size(), 61u);
  EXPECT_EQ(run.listed.front().PostId, "961");
  EXPECT_EQ(run.listed.back().PostId, "901");
}

TEST(TNaverNowSource, APageOfPostsAlreadyFoundEndsTheList) {
  NowRun run(Blog(3));
  EXPECT_TRUE(run.ReadListPage(1));
  // Asking again (the site repeats its last page for numbers past it) brings nothing new.
  EXPECT_FALSE(run.ReadListPage(1));
  // The repeated posts must not be added a second time: the count stays 3, not 6.
  EXPECT_EQ(run.listed.size(), 3u);
}

// The three entries cover a title full of characters that HTML and URLs treat specially, a title
// whose outer spaces must stay, and three kinds of date: relative, unreadable and plain.
TEST(TNaverNowSource, ListEntriesBecomeRecords) {
  NowBlog blog = Blog(0);
  blog.Posts = {
      NowPost{"31", "A+B & \"C\" <D> 'E' 50%", 8, "5분 전", "", testsites::NowEditor::One, "", {}, {}},
      NowPost{"30", "  공백  ", 8, "어제쯤", "", testsites::NowEditor::One, "", {}, {}},
      NowPost{"29", "날짜", 8, "2019. 12. 31.", "", testsites::NowEditor::One, "", {}, {}},
  };
  NowRun run(std::move(blog));
  // This has to be set before the list is read, because relative dates are worked out while
  // listing: "5분 전" becomes RunStart minus 300 seconds.
  run.source->RunStart = RunStart;
  EXPECT_TRUE(run.ReadListPage(1));
  ASSERT_EQ(run.listed.size(), 3u);
  const auto& a = run.listed;
  EXPECT_EQ(a[0].Title, "A+B & \"C\" <D> 'E' 50%");
  EXPECT_EQ(a[0].PostDate, KoreaPostTime(RunStart - 300));
  EXPECT_EQ(a[1].Title, "  공백  ");
  EXPECT_EQ(a[1].PostDate, KoreaPostTime(RunStart));  // unreadable: the run's start
  EXPECT_EQ(a[2].PostDate, KoreaDayCountTime(EncodeDateTime(2019, 12, 31)));
  // A list page gives only number, title and date here; body and category name stay empty until
  // ReadPost fills them.
  for (const auto& article : a) {
    EXPECT_TRUE(article.Content.empty());
    EXPECT_TRUE(article.Category.empty());
  }
}

TEST(TNaverNowSource, CategoryFilterAsksForItsNumberAndItsParent) {
  NowRun run(Blog(4));
  // The filter below is a name, while the request needs numbers; 7 and its parent 5 come from the
  // category list.
  run.source->ReadCategories();
  run.source->CategoryFilter = "하위";
  EXPECT_TRUE(run.ReadListPage(1));
  // Of the four posts only the two at odd positions lie in category 7.
  EXPECT_EQ(run.listed.size(), 2u);
  EXPECT_EQ(run.Targets().back(),
            "/PostTitleListAsync.naver?blogId=src_blog&viewdate=&currentPage=1&categoryNo=7&parentCategoryNo=5"
            "&countPerPage=30");

  // A name that matches no category must list nothing. Dropping the filter instead would bring in
  // the posts of the whole blog.
  run.source->CategoryFilter = "없는 분류";
  const size_t asked = run.Targets().size();
  EXPECT_FALSE(run.ReadListPage(1));
  EXPECT_EQ(run.Targets().size(), asked);  // no request at all
}

// The id goes into a path, a query and a header, so it holds a character that would matter in
// each: "/" for the path, "&" for the query and a line break for the header.
TEST(TNaverNowSource, ABlogIdCannotChangeTheRequest) {
  NowRun run(Blog(1));
  run.source->BlogId = "a&b/../c d\r\nX: y";
  run.source->ReadCategories();
  EXPECT_FALSE(run.ReadListPage(1));
  const auto requests = run.site.Log().Entries();
  // One request comes from ReadCategories and one from ReadListPage; the odd id still leads to
  // both being sent, in encoded form.
  ASSERT_EQ(requests.size(), 2u);
  // With "/" turned into %2F the ".." stays plain text inside one path segment, and the line break
  // becomes %0D%0A.
  EXPECT_EQ(requests[0].Target, "/api/blogs/a%26b%2F..%2Fc%20d%0D%0AX%3A%20y/category-list");
  EXPECT_EQ(requests[0].Header("Referer"), run.site.MobileBaseUrl() + "/a%26b%2F..%2Fc%20d%0D%0AX%3A%20y");
  // An unencoded line break would have ended the request line early and turned the rest of the id
  // into a header named X.
  EXPECT_FALSE(requests[1].Header("X"));
}

TEST(TNaverNowSource, UnreadablePostsLeaveTheRecordWithoutContent) {
  NowBlog blog = Blog(0);
  // This post carries a tag on purpose, so that the empty Tags checked below mean something.
  NowPost gone{"3", "지운 글", 8, "2020. 1. 1.", "", testsites::NowEditor::One, "", {"태그"}, {}};
  gone.Access = testsites::NowAccess::Missing;
  NowPost login{"2", "로그인", 8, "2020. 1. 1.", "", testsites::NowEditor::One, "", {}, {}};
  login.Access = testsites::NowAccess::PrivateToLogin;
  NowPost notice{"1", "비공개", 8, "2020. 1. 1.", "", testsites::NowEditor::One, "", {}, {}};
  notice.Access = testsites::NowAccess::Private;
  blog.Posts = {gone, login, notice};
  NowRun run(std::move(blog));
  run.source->ReadCategories();
  ASSERT_TRUE(run.ReadListPage(1));
  for (auto& article : run.listed) {
    SCOPED_TRACE(article.Title);
    // Kept aside because the next line overwrites the record; with no page to read, the date from
    // the list has to stand.
    const TPostTime date = article.PostDate;
    // ReadPost takes the record the list made and returns it completed, so what it cannot read
    // must come back as it went in.
    article = run.source->ReadPost(article);
    EXPECT_EQ(article.Content, "");
    EXPECT_TRUE(article.Tags.empty());
    EXPECT_EQ(article.Category, "사진");  // named from the list, for the job's problem line
    EXPECT_EQ(article.PostDate, date);
  }
  // Once the page proves unreadable, asking for its tags would be a wasted request.
  for (const auto& target : run.Targets()) EXPECT_FALSE(target.starts_with("/BlogTagListInfo")) << target;
}

// Neither view holds a body: the desktop view sends the reader to the mobile
// view once, and that one is the page not had.
TEST(TNaverNowSource, APostPageOfAnUnknownLayoutIsAPageNotHad) {
  // The second page names the known body classes, but only inside a script, and its one real
  // element has a class that merely begins like a known one. A search through the raw text would
  // take it for a post.
  const std::pair<const char*, std::string> layouts[] = {
      {"a new layout", "<html><body><main>새 화면의 글</main></body></html>"},
      {"a page whose scripts name every editor's body",
       "<html><head><script>watchPictures(\".se-main-container, .__se_component_area\"); "
       "var parts = ['se_doc_viewer', 'postViewArea', 'post-view', 'post_ct', '비공개 글'];</script></head>"
       "<body><div class=\"se-main-container-loading\">불러오는 중</div></body></html>"},
  };
  for (const auto& [label, body] : layouts) {
    SCOPED_TRACE(label);
    // One server plays both views. The mobile base gets the extra path "/m", so the reported
    // address tells which view was read last.
    testsites::HttpServer changed([&body](const testsites::HttpRequest& Request) {
      testsites::HttpResponse response;
      // The tag list gets a well-formed empty answer, so that the post page is the only thing that
      // can fail.
      response.Body = Request.Target.starts_with("/BlogTagListInfo") ? "{\"taglist\":[]}" : body;
      return response;
    });
    // Environment variables belong to the whole process: they are set before the source is made
    // and removed at the end of each round, so that later tests do not meet this server's address.
    setenv("TAVRIN_NAVERNOW_BLOG_BASE", changed.BaseUrl().c_str(), 1);
    setenv("TAVRIN_NAVERNOW_MOBILE_BASE", (changed.BaseUrl() + "/m").c_str(), 1);
    TNaverNowSource source;
    source.BlogId = "src_blog";
    source.Retry.Pauses = {};
    std::vector<std::string> failed, notes;
    source.FetchEvents.OnFailed = [&](std::string_view Url, std::string_view Reason) {
      failed.push_back(std::string(Url) + " " + std::string(Reason));
    };
    source.FetchEvents.OnNote = [&](std::string_view Text) { notes.emplace_back(Text); };
    TSourcePost article;
    article.PostId = "77";
    article = source.ReadPost(article);
    EXPECT_EQ(article.Content, "");
    // Two pages are fetched but one failure is counted: the desktop page without a body yields
    // only the note about moving to the mobile view, and the mobile page yields the failure.
    EXPECT_EQ(source.Counters().PagesFailed, 1);
    EXPECT_EQ(failed, std::vector<std::string>{changed.BaseUrl() +
                                               "/m/PostView.naver?blogId=src_blog&logNo=77 글 본문을 찾을 수 없는 페이지"});
    EXPECT_EQ(notes, std::vector<std::string>{"글 본문이 없어 모바일 화면으로 읽습니다: " + changed.BaseUrl() +
                                              "/m/PostView.naver?blogId=src_blog&logNo=77"});
    unsetenv("TAVRIN_NAVERNOW_BLOG_BASE");
    unsetenv("TAVRIN_NAVERNOW_MOBILE_BASE");
  }
}

// The same post read from the desktop view and, when that has no body, from
// the mobile view: the record comes out the same.
TEST(TNaverNowSource, EitherViewGivesTheSamePost) {
  namespace m = testsites::markup;
  // Body is the desktop markup. Only editor 2 has a mobile body of its own, since its pictures are
  // marked up differently there, as lazy ones, and still have to give the same Content.
  struct ViewCase {
    const char* Label;
    testsites::NowEditor Editor;
    std::string Body, MobileBody;
  } cases[] = {
      {"editor one", testsites::NowEditor::One,
       m::OneText({"첫 줄", std::string(m::BoldBlankLine), "<b>굵게</b>"}) + m::OneImage(0, "사진 설명") +
           m::OneFormula("a+b", -1, true) + m::OneCode("x = 1\ny = 2"),
       ""},
      {"editor 3", testsites::NowEditor::Three,
       m::ThreeText({"셋째 편집기"}) + m::ThreeImage(0) + m::ThreeVideo("v1d-_", "설명") +
           m::ThreeLinkCard("https://link.example/a", "카드", "요약", 0),
       ""},
      {"editor 2", testsites::NowEditor::Two, "<p>옛 글 <img src=\"{{0}}?type=w2\"></p><p>" + m::TwoGifVideo(0) + "</p>",
       "<p>옛 글 " + m::TwoLazyPicture(0) + "</p><p>" + m::TwoGifVideo(0) + "</p>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    NowBlog blog = Blog(0);
    const testsites::NowPicture picture{"postfiles", "/MjAy/p.gif", "", ""};
    // The list says 2020. 1. 1. and the page says 2021. 6. 7. 8:09. They differ so that the check
    // below shows which date ends up in the record.
    NowPost desktop{"2", "글", 8, "2020. 1. 1.", "2021. 6. 7. 8:09", c.Editor, c.Body, {"꼬리표"}, {picture}};
    desktop.MobileBody = c.MobileBody;
    // The second post is a copy that differs only in its number and in having no desktop body, so
    // any difference between the two records comes from the view.
    NowPost mobile = desktop;
    mobile.LogNo = "1";
    mobile.DesktopWithoutBody = true;
    blog.Posts = {desktop, mobile};
    NowRun run(std::move(blog));
    std::vector<std::string> notes;
    run.source->FetchEvents.OnNote = [&](std::string_view Text) { notes.emplace_back(Text); };
    run.source->ReadCategories();
    ASSERT_TRUE(run.ReadListPage(1));
    ASSERT_EQ(run.listed.size(), 2u);
    TSourcePost& fromDesktop = run.listed[0];
    TSourcePost& fromMobile = run.listed[1];
    fromDesktop = run.source->ReadPost(fromDesktop);
    EXPECT_TRUE(notes.empty());  // a desktop view with its body sends nobody to the mobile view
    fromMobile = run.source->ReadPost(fromMobile);
    // One note is for the second post alone; the list was checked to be empty after the first.
    EXPECT_EQ(notes.size(), 1u);
    // Checked before the comparison, because two empty bodies would also be equal.
    EXPECT_NE(fromDesktop.Content, "");
    EXPECT_EQ(fromMobile.Content, fromDesktop.Content);
    EXPECT_EQ(fromMobile.Title, fromDesktop.Title);
    EXPECT_EQ(fromMobile.Category, fromDesktop.Category);
    EXPECT_EQ(fromMobile.Tags, std::vector<std::string>{"꼬리표"});
    EXPECT_EQ(fromDesktop.Tags, std::vector<std::string>{"꼬리표"});
    // The page's date, which has a time of day, replaces the day the list gave.
    EXPECT_EQ(fromMobile.PostDate, KoreaDayCountTime(EncodeDateTime(2021, 6, 7, 8, 9)));
    EXPECT_EQ(fromDesktop.PostDate, KoreaDayCountTime(EncodeDateTime(2021, 6, 7, 8, 9)));
    std::vector<std::string> mobileRequests;
    for (const auto& entry : run.site.Log().Entries())
      if (entry.Host == NaverNowSite::MobileHostName && entry.Target.starts_with("/PostView")) mobileRequests.push_back(entry.Target);
    // Post 2 must not appear here: the mobile view is asked for only when the desktop view gave no
    // body.
    EXPECT_EQ(mobileRequests, std::vector<std::string>{"/PostView.naver?blogId=src_blog&logNo=1"});
  }
}

// A formula whose module data is missing is kept as what it shows, and named as a loss.
TEST(TNaverNowSource, AFormulaThatCannotBeReadIsALossNamingThePost) {
  NowBlog blog = Blog(0);
  blog.Posts = {NowPost{"5", "수식 글", 8, "2020. 1. 1.", "", testsites::NowEditor::One,
                        testsites::markup::OneOther("formula", "보이는 글") + testsites::markup::OneText({"끝"}), {}, {}}};
  NowRun run(std::move(blog));
  std::vector<std::string> lost;
  run.source->FetchEvents.OnPartLost = [&](std::string_view Text) { lost.emplace_back(Text); };
  // The category list is needed for the loss line below, which starts with the name "사진" where the
  // post itself has only number 8.
  run.source->ReadCategories();
  ASSERT_TRUE(run.ReadListPage(1));
  run.listed[0] = run.source->ReadPost(run.listed[0]);
  // The formula becomes a paragraph of its visible text, and the paragraph after it is still read.
  EXPECT_EQ(run.listed[0].Content, "<p>보이는 글</p><p>끝</p>");
  EXPECT_EQ(lost, std::vector<std::string>{"[사진] \"수식 글\" 수식을 읽지 못했습니다"});
  EXPECT_EQ(run.source->Counters().PartsLost, 1);
  // A lost part is counted apart from a failed page: the post was had, only one piece of it was
  // not.
  EXPECT_EQ(run.source->Counters().PagesFailed, 0);
}

// Which of its forms the category list takes, sub-categories keep their parent.
TEST(TNaverNowSource, CategoriesInEveryFormTheListMayTake) {
  const std::pair<const char*, testsites::NowCategoryForm> forms[] = {
      {"flat rows naming their parent", testsites::NowCategoryForm::Flat},
      {"no isSuccess beside the list", testsites::NowCategoryForm::WithoutSuccessFlag},
      {"children nested as childCategoryList", testsites::NowCategoryForm::NestedChildren},
      {"children nested as subCategoryList", testsites::NowCategoryForm::NestedSub},
  };
  for (const auto& [label, form] : forms) {
    SCOPED_TRACE(label);
    NowBlog blog = Blog(4);
    blog.CategoryForm = form;
    NowRun run(std::move(blog));
    const auto categories = run.source->ReadCategories();
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& category : categories) got.emplace_back(category.Name, category.Id);
    // The child comes straight after its parent in each form, whether it was nested or a row of
    // its own.
    EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{{"일기 & 생각", "5"}, {"하위", "7"}, {"사진", "8"}}));
    // Name and id alone do not show the parent, so a filtered list request is made to bring it
    // out: categoryNo=7 with parentCategoryNo=5.
    run.source->CategoryFilter = "하위";
    EXPECT_TRUE(run.ReadListPage(1));
    EXPECT_EQ(run.Targets().back(),
              "/PostTitleListAsync.naver?blogId=src_blog&viewdate=&currentPage=1&categoryNo=7&parentCategoryNo=5"
              "&countPerPage=30");
  }
}

// List entries of the given numbers ("" for an entry without one), under Field.
std::string ListPage(const std::vector<std::string>& Numbers, int Total, const std::string& Field = "logNo") {
  std::string answer = "{\"resultCode\":\"S\",\"resultMessage\":\"\",\"postList\":[";
  for (const auto& number : Numbers) {
    // An answer still ending in "[" has no entry yet, so no comma is due.
    if (answer.back() != '[') answer += ",";
    // An empty number leaves the field out altogether, and another Field files the number under a
    // name the reader does not look for; the rest of the entry stays well formed.
    answer += "{" + (number.empty() ? std::string() : "\"" + Field + "\":\"" + number + "\",") +
              "\"title\":\"t\",\"categoryNo\":\"8\",\"addDate\":\"2020. 2. 3.\"}";
  }
  // Total is written as given, whatever the number of entries, so that a page can promise more
  // posts than it holds.
  return answer + "],\"countPerPage\":\"30\",\"totalCount\":\"" + std::to_string(Total) + "\"}";
}

// Gives consecutive numbers, so Numbers(31, 5) is 31 to 35 and follows on from Numbers(1, 30)
// without overlap.
std::vector<std::string> Numbers(int From, int Count) {
  std::vector<std::string> numbers;
  for (int i = 0; i < Count; ++i) numbers.push_back(std::to_string(From + i));
  return numbers;
}

// A shortfall is judged on the last page the total calls for: with 40 posts, page 1 passes with 30
// and page 2 reports 35. Where entries were unreadable, that reason alone is given: "1", "" and
// "3" of a total of 3 find two posts and report one bad entry, with no second line about the
// total.
TEST(TNaverNowSource, AListThatDoesNotGiveAllItCountsIsAPageNotHad) {
  // The padded answer stays valid JSON, as the filler goes in right after the opening brace. Its
  // 3,145,728 filler bytes exceed the limit of 2,097,152. The same limit holds for the decoded
  // size, so a small gzip answer that unpacks to 64 MiB fails in the same way.
  const struct {
    const char* Name;
    std::vector<std::string> Pages;  // the answers to pages 1, 2, ...
    // Posts gathered over the pages up to the first empty one; posts read before a failure still
    // count.
    size_t Found;
    std::vector<std::string> Failed;  // "<page> <reason>"
  } cases[] = {
      {"every entry read", {ListPage(Numbers(1, 5), 5)}, 5, {}},
      {"an empty blog", {ListPage({}, 0)}, 0, {}},
      {"the number's field renamed", {ListPage(Numbers(1, 5), 5, "logno")}, 0, {"1 읽을 수 없는 글 항목 5개"}},
      {"one entry of three without a number", {ListPage({"1", "", "3"}, 3)}, 2, {"1 읽을 수 없는 글 항목 1개"}},
      {"a number that is no number", {ListPage({"1", "2x"}, 2)}, 1, {"1 읽을 수 없는 글 항목 1개"}},
      {"fewer posts than the total", {ListPage(Numbers(1, 5), 7)}, 5, {"1 글 목록은 7개라는데 5개만 찾았습니다"}},
      {"no post list at all", {"{\"resultCode\":\"S\",\"totalCount\":\"3\"}"}, 0,
       {"1 글 목록은 3개라는데 0개만 찾았습니다"}},
      {"the last of two pages short", {ListPage(Numbers(1, 30), 40), ListPage(Numbers(31, 5), 40)}, 35,
       {"2 글 목록은 40개라는데 35개만 찾았습니다"}},
      {"a second page that repeats the first", {ListPage(Numbers(1, 30), 40), ListPage(Numbers(1, 30), 40)}, 30,
       {"2 글 목록은 40개라는데 30개만 찾았습니다"}},
      {"two whole pages", {ListPage(Numbers(1, 30), 60), ListPage(Numbers(31, 30), 60)}, 60, {}},
      // Past what a list page can be: not read at all.
      {"an answer over the list's limit",
       {ListPage(Numbers(1, 5), 5).insert(1, "\"padding\":\"" + std::string(3 << 20, 'x') + "\",")}, 0,
       {"1 크기 제한 2,097,152 byte 초과"}},
      // Lists come compressed when asked: decoded, and bounded by what they decode to.
      {"a gzipped list", {testsites::Gzip(ListPage(Numbers(1, 5), 5))}, 5, {}},
      {"a small gzip answer past the list's limit decoded", {testsites::GzipBomb(size_t{64} << 20)}, 0,
       {"1 크기 제한 2,097,152 byte 초과"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    testsites::HttpServer site([&](const testsites::HttpRequest& Request) {
      testsites::HttpResponse response;
      const int page = testsites::RequestTarget::Parse(Request.Target).IntParam("currentPage", 1);
      // A number past the last page gets the last answer again, as on the site: with two pages,
      // page 3 is served from index 1.
      response.Body = c.Pages[static_cast<size_t>(std::min<int>(page, static_cast<int>(c.Pages.size())) - 1)];
      // These two bytes open every gzip stream. Such a body needs its Content-Encoding header, and
      // may be sent only if the request said it accepts gzip.
      if (response.Body.starts_with("\x1f\x8b")) {
        EXPECT_TRUE(testsites::AcceptsEncoding(Request, "gzip")) << Request.RawHead;
        response.Headers.emplace_back("Content-Encoding", "gzip");
      }
      return response;
    });
    setenv("TAVRIN_NAVERNOW_BLOG_BASE", site.BaseUrl().c_str(), 1);
    TNaverNowSource source;
    source.BlogId = "src_blog";
    source.Retry.Pauses = {};
    std::vector<std::string> failed;
    source.FetchEvents.OnFailed = [&](std::string_view Url, std::string_view Reason) {
      const auto at = Url.find("currentPage=");
      ASSERT_NE(at, std::string_view::npos) << Url;
      EXPECT_TRUE(Url.starts_with(site.BaseUrl() + "/PostTitleListAsync.naver?")) << Url;
      // Skips the 12 characters of "currentPage=" and keeps one digit, which is enough because the
      // loop below ends at page 5.
      failed.push_back(std::string(1, Url[at + 12]) + " " + std::string(Reason));
    };
    size_t found = 0;
    // Five pages are more than the longest case has, so the source itself has to bring the list to
    // its end.
    for (int page = 1; page <= 5; ++page) {
      const size_t posts = source.ReadListPage(page).size();
      if (posts == 0) break;
      found += posts;
    }
    EXPECT_EQ(found, c.Found);
    EXPECT_EQ(failed, c.Failed);
    EXPECT_EQ(source.Counters().PagesFailed, static_cast<int>(c.Failed.size()));
    unsetenv("TAVRIN_NAVERNOW_BLOG_BASE");
  }
}

// The tag list separates tags with "," and encodes a "," inside a tag's name.
TEST(TNaverNowSource, ATagHoldingACommaStaysOneTag) {
  NowBlog blog = Blog(0);
  blog.Posts = {{"2", "글", 8, "2020. 1. 1.", "2021. 6. 7. 8:09", testsites::NowEditor::One, testsites::markup::OneText({"본문"}),
                 {"1,000원", " 바다 ", "100%"}, {}}};
  NowRun run(std::move(blog));
  run.source->ReadCategories();
  ASSERT_TRUE(run.ReadListPage(1));
  ASSERT_EQ(run.listed.size(), 1u);
  const TSourcePost post = run.source->ReadPost(run.listed[0]);
  // The list has to be split at "," first and each piece decoded afterwards; the other way round
  // "1,000원" would fall into "1" and "000원". Spaces around a name are dropped, and a "%" in a name
  // survives.
  EXPECT_EQ(post.Tags, (std::vector<std::string>{"1,000원", "바다", "100%"}));
}

}  // namespace
}  // namespace tavrin
