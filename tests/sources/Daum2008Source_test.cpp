// The Daum source against the stand-in Daum site over HTTP: the blog key, the
// category menu, both list forms, post pages and the requests sent.
#include "sources/daum2008/Daum2008Source.h"

#include <gtest/gtest.h>

#include "tests/helpers/SiteRun.h"

#include <optional>

#include "platform/Clock.h"
#include "support/DateTime.h"
#include "support/PictureMarker.h"
#include "testsites/DaumSite.h"
#include "testsites/PictureFiles.h"

namespace tavrin {
namespace {

using testsites::BlogDescription;
using testsites::BlogPicture;
using testsites::BlogPost;
using testsites::DaumSite;
using testsites::PicturePlace;

constexpr const char* BlogName = "daum_tester";
constexpr const char* Key = "0Xa7q";

// 25 posts over three list pages of ten, in three categories.
BlogDescription ListedBlog() {
  BlogDescription blog;
  blog.BlogId = BlogName;
  blog.DaumKey = Key;
  blog.Categories = {
      {"101", "여행", "여행 <span class=\"cnt\">(9)</span>"},
      {"102", "음악", " 음악 "},
      {"103", "전체보기", ""},  // nothing is left out by its name
  };
  for (int i = 1; i <= 25; ++i) {
    BlogPost post;
    post.Id = std::to_string(9000 + i);
    post.Title = "다음 글 " + std::to_string(i);
    post.CategoryId = blog.Categories[static_cast<size_t>(i % 3)].Id;
    post.DateText = "2008.04." + std::to_string(i);
    post.Body = "본문";
    blog.Posts.push_back(post);
  }
  return blog;
}

using DaumRun = test::SiteRun<DaumSite, TDaum2008Source>;

std::string AllPostsTarget(int Page) {
  return "/_blog/blogMain.ajax?blogid=" + std::string(Key) + "&beforePage=0&currentPage=" + std::to_string(Page) +
         "&maxarticleno=99999999&minarticleno=99999999&listScale=3&viewKind=B0802&alllist=Y&totalcnt=14";
}

TEST(TDaum2008Source, StartPageGivesTheKeyAndTheMenuItsCategories) {
  DaumRun run(ListedBlog());
  const auto categories = run.source->ReadCategories();
  EXPECT_EQ(run.source->DaumBlogKey, Key);  // "0Xa7q&amp;alllist=Y" on the page
  ASSERT_EQ(categories.size(), 3u);
  // The post count goes, with the markup around it; other names keep markup and blanks. The
  // hidden category in a comment and the footer links do not count.
  const std::pair<const char*, const char*> expected[] = {{"여행", "101"}, {" 음악 ", "102"}, {"전체보기", "103"}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(categories[i].Name, expected[i].first);
    EXPECT_EQ(categories[i].Id, expected[i].second);
  }
  EXPECT_EQ(run.Targets(), (std::vector<std::string>{"/daum_tester", "/_blog/blogMain.do?blogid=0Xa7q"}));
}

TEST(TDaum2008Source, UnknownBlogLeavesTheKeyEmptyForEveryLaterRequest) {
  DaumRun run(ListedBlog());
  run.source->BlogId = "nobody";
  run.source->DaumBlogKey = "stale";
  const auto categories = run.source->ReadCategories();
  EXPECT_EQ(run.source->DaumBlogKey, "");
  EXPECT_TRUE(categories.empty());
  TSourcePost article;
  article.PostId = "9001";
  article = run.source->ReadPost(article);
  EXPECT_EQ(run.Targets(), (std::vector<std::string>{"/nobody", "/_blog/blogMain.do?blogid=",
                                                     "/_blog/BlogView.do?blogid=&articleno=9001"}));
}

TEST(TDaum2008Source, ListPagesTrimTitlesAndReadDates) {
  DaumRun run(ListedBlog());
  run.source->ReadCategories();
  EXPECT_TRUE(run.ReadListPage(1));
  EXPECT_TRUE(run.ReadListPage(2));
  EXPECT_TRUE(run.ReadListPage(3));
  EXPECT_FALSE(run.ReadListPage(4));

  const auto& posts = run.site.Blog().Posts;
  ASSERT_EQ(run.listed.size(), posts.size());  // each entry's comment link is passed over
  for (size_t i = 0; i < posts.size(); ++i) {
    EXPECT_EQ(run.listed[i].PostId, posts[i].Id);
    EXPECT_EQ(run.listed[i].Title, posts[i].Title);
    EXPECT_EQ(run.listed[i].PostDate, KoreaDayCountTime(EncodeDateTime(2008, 4, static_cast<int>(i) + 1)));
  }
  const auto targets = run.Targets();
  ASSERT_EQ(targets.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(targets.begin() + 2, targets.end()),
            (std::vector<std::string>{AllPostsTarget(1), AllPostsTarget(2), AllPostsTarget(3), AllPostsTarget(4)}));
}

// The name the post pages give, the menu's text and the menu's markup all name the category.
TEST(TDaum2008Source, CategoryFilterNamesTheCategoryWithOrWithoutItsCount) {
  BlogDescription blog = ListedBlog();
  blog.PostsPerPage = 5;
  for (const char* filter : {"여행", "여행 (9)", "여행 <span class=\"cnt\">(9)</span>"}) {
    SCOPED_TRACE(filter);
    DaumRun run(blog);
    run.source->CategoryFilter = filter;
    run.source->ReadCategories();
    run.site.Log().Clear();
    EXPECT_TRUE(run.ReadListPage(2));
    EXPECT_EQ(run.Targets(), std::vector<std::string>{
                                 "/_blog/ArticleCateList.ajax?blogid=0Xa7q&beforePage=0&currentPage=2&dispkind=B2202"
                                 "&CATEGORYID=101&maxarticleno=99999999&minarticleno=99999999&totalcnt=1"});
    const auto page2 = testsites::ListPage(run.site.Blog(), "101", 2);
    ASSERT_EQ(run.listed.size(), 3u);
    ASSERT_EQ(page2.size(), 3u);
    for (size_t i = 0; i < page2.size(); ++i) EXPECT_EQ(run.listed[i].PostId, page2[i]->Id);
  }
  for (const char* filter : {"음악", "여행 9", "숨긴 카테고리", "방명록"}) {
    SCOPED_TRACE(filter);
    DaumRun run(blog);
    run.source->CategoryFilter = filter;
    run.source->ReadCategories();
    run.site.Log().Clear();
    EXPECT_FALSE(run.ReadListPage(1));
    EXPECT_TRUE(run.site.Log().Entries().empty());
  }
}

TEST(TDaum2008Source, ACategoryNameLosesOnlyATrailingPostCount) {
  const std::pair<const char*, const char*> cases[] = {
      {"일상 (5)", "일상"},
      {"일상 <span class=\"cnt\">(5)</span>", "일상"},
      {"<b>여행</b>  (120) \r\n", "여행"},
      {"제주 여행 (2일차) (3)", "제주 여행 (2일차)"},
      // Not a count: kept exactly as the link holds it.
      {"일상(5)", "일상(5)"},
      {"일상 (5", "일상 (5"},
      {"일상 ()", "일상 ()"},
      {"일상 (5a)", "일상 (5a)"},
      {"(5)", "(5)"},
      {" (5)", " (5)"},
      {"음악 <i>N</i>", "음악 <i>N</i>"},
      {"", ""},
  };
  for (const auto& [link, want] : cases) EXPECT_EQ(DaumCategoryName(link), want) << link;
}

TEST(TDaum2008Source, DatesWithTimesAndEntriesWithoutADate) {
  BlogDescription blog;
  blog.BlogId = BlogName;
  blog.DaumKey = Key;
  blog.Posts = {
      {"1", "A&B (1+1) -50% \"인용\" 'x' 🌊", "", "2008.03.15 14:30", "x", {}, {}},
      {"2", "읽을 수 없는 날짜", "", "지난주", "x", {}, {}},
      {"3", "날짜 없음", "", "2008.03.01", "x", {}, {}},
  };
  blog.Posts[2].ListDate = false;
  DaumRun run(blog);
  run.source->ReadCategories();
  const double before = NowDateTime();
  EXPECT_TRUE(run.ReadListPage(1));
  const double after = NowDateTime();
  ASSERT_EQ(run.listed.size(), 2u);
  EXPECT_EQ(run.listed[0].Title, "A&B (1+1) -50% \"인용\" 'x' 🌊");
  EXPECT_EQ(run.listed[0].PostDate, KoreaDayCountTime(EncodeDateTime(2008, 3, 15, 14, 30)));
  EXPECT_GE(run.listed[1].PostDate.UnixSeconds(), KoreaDayCountTime(before).UnixSeconds());
  EXPECT_LE(run.listed[1].PostDate.UnixSeconds(), KoreaDayCountTime(after).UnixSeconds());
}

BlogDescription PostBlog() {
  BlogDescription blog;
  blog.BlogId = BlogName;
  blog.DaumKey = Key;
  blog.Categories = {{"201", "여행", ""}, {"202", "일상", ""}};
  BlogPost post{"501", "바다 🌊", "202", "2008.05.05",
                "<p>파도 🌊 소리</p>\n{{picture 0}}{{picture 1}}\n{{picture 2}}깨진 바이트:\xFF.",
                {"바다", " 여름 ", "", "🌊"}, {}};
  post.Pictures = {
      {PicturePlace::Site, "/image/2008/05/05/sea.jpg", testsites::MakeJpeg(32, 32), {}, "width=\"600\""},
      {PicturePlace::Site, "/upload_control/download.blog?fhandle=MEk4&filename=wave.png", testsites::MakePng(4, 4),
       {}, ""},
      {PicturePlace::Foreign, "/image/elsewhere.gif", testsites::MakeGif(2, 2), {}, ""},
  };
  BlogPost bare{"502", "본문 없음", "", "2008.05.06", "", {}, {}};
  bare.HasBody = false;
  blog.Posts = {post, bare};
  return blog;
}

TEST(TDaum2008Source, PostPageGivesItsOwnCategoryTheBodyAndTheKeywords) {
  DaumRun run(PostBlog());
  run.source->ReadCategories();
  run.source->WithImages = true;
  run.site.Log().Clear();
  const BlogPost& post = run.site.Blog().Posts[0];
  TSourcePost article;
  article.PostId = post.Id;
  article.Title = "제목";
  article = run.source->ReadPost(article);

  // The side menu before "[ Article View ]" names the other categories first.
  EXPECT_EQ(article.Category, "일상");
  EXPECT_EQ(article.Content, "<br>파도 🌊 소리" + PictureMarker(0) + PictureMarker(1) + "<img src=\"" +
                                 run.site.PictureUrl(post.Pictures[2]) + "\" border=\"0\">깨진 바이트:\xEF\xBF\xBD.");
  EXPECT_EQ(article.PictureUrls, (std::vector<std::string>{run.site.PictureUrl(post.Pictures[0]),
                                                           run.site.PictureUrl(post.Pictures[1])}));
  EXPECT_EQ(article.Tags, (std::vector<std::string>{"바다", "여름", "🌊"}));  // the keywords, trimmed
  EXPECT_EQ(article.Title, "제목");
  EXPECT_EQ(run.Targets(), std::vector<std::string>{"/_blog/BlogView.do?blogid=0Xa7q&articleno=501"});
}

TEST(TDaum2008Source, PostWithoutBodyOrCategoryLinkOrKeywords) {
  DaumRun run(PostBlog());
  run.source->ReadCategories();
  TSourcePost article;
  article.PostId = "502";
  article.Category = "목록의 분류";
  article.Tags = {"old"};
  article = run.source->ReadPost(article);
  EXPECT_EQ(article.Content, "");
  EXPECT_EQ(article.Category, "목록의 분류");
  EXPECT_TRUE(article.Tags.empty());
}

TEST(TDaum2008Source, MasksAreBuiltFromTheBlogHost) {
  DaumRun run(PostBlog());
  const std::string host = run.site.BaseUrl().substr(std::string("http://").size());
  EXPECT_EQ(run.source->ImageMasks,
            (std::vector<std::string>{"*" + host + "/image*", "*" + host + "/upload_control/download.blog*"}));
}

}  // namespace
}  // namespace tavrin
