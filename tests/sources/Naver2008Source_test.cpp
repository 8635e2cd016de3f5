// The Naver source against the stand-in Naver site over HTTP: CP949 pages,
// category menu, list pages, post pages, tag listings and the requests sent.
#include "sources/naver2008/Naver2008Source.h"

#include <gtest/gtest.h>

#include "tests/helpers/SiteRun.h"

#include <optional>

#include "platform/Clock.h"
#include "support/DateTime.h"
#include "support/PictureMarker.h"
#include "testsites/NaverSite.h"
#include "testsites/PictureFiles.h"

namespace tavrin {
namespace {

using testsites::BlogCategory;
using testsites::BlogDescription;
using testsites::BlogPicture;
using testsites::BlogPost;
using testsites::NaverSite;
using testsites::PicturePlace;

// Some expected request targets below spell this name out instead of using the constant, so they
// have to change along with it.
constexpr const char* BlogName = "naver_tester";

// 23 posts over three list pages of ten, in three categories.
BlogDescription ListedBlog() {
  BlogDescription blog;
  blog.BlogId = BlogName;
  // The third field is the name as the menu writes it, here with markup behind it that must be cut
  // off. The last name begins with the word for "all posts" and still has to be kept, so the entry
  // to skip cannot be found by its beginning.
  blog.Categories = {
      {"11", "일기", "일기<span class=\"new\">N</span>"},
      {"12", "여행 사진", ""},
      {"13", "전체보기 모음", ""},
  };
  // The number i is post id, title, day and body at once, so a mixed-up post shows in every field.
  // It must stay within 1 to 31 to give a real day in March.
  for (int i = 1; i <= 23; ++i) {
    BlogPost post;
    post.Id = std::to_string(120050000000 + i);
    post.Title = "글 " + std::to_string(i);
    // Posts rotate through the categories: post 1 gets index 1, which is "12", post 2 gets "13"
    // and post 3 gets "11". Category "12" ends up with posts 1, 4, ... 22, eight in all, which fit
    // on one list page.
    post.CategoryId = blog.Categories[static_cast<size_t>(i % 3)].Id;
    post.DateText = "2008/03/" + std::to_string(i);
    post.Body = "<p>본문 " + std::to_string(i) + "</p>";
    blog.Posts.push_back(post);
  }
  return blog;
}

using NaverRun = test::SiteRun<NaverSite, TNaver2008Source>;

// The target is compared as a whole string, so the order of the parameters and the empty viewdate
// are part of what is checked. Category "0" is what the source sends when no filter is set.
std::string ListTarget(const std::string& CategoryNo, int Page) {
  return "/PostListTop.nhn?blogId=" + std::string(BlogName) + "&categoryNo=" + CategoryNo +
         "&viewdate=&postListTopCurrentPage=" + std::to_string(Page);
}

TEST(TNaver2008Source, CategoryMenuSkipsTheAllPostsEntryAndCutsNamesAtMarkup) {
  NaverRun run(ListedBlog());
  const auto categories = run.source->ReadCategories();
  ASSERT_EQ(categories.size(), 3u);
  const std::pair<const char*, const char*> expected[] = {
      {"일기", "11"}, {"여행 사진", "12"}, {"전체보기 모음", "13"}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(categories[i].Name, expected[i].first);
    EXPECT_EQ(categories[i].Id, expected[i].second);
  }
  // One request has to be enough for the whole menu.
  EXPECT_EQ(run.Targets(), std::vector<std::string>{"/NBlogMain.nhn?blogId=naver_tester"});
}

// The pages hold 10, 10 and 3 posts. A short page still returns true; only a page without any post
// returns false, which is how a caller learns to stop, at the price of one request more.
TEST(TNaver2008Source, ListPagesAppendPostsInPageOrderUntilAPageHasNone) {
  NaverRun run(ListedBlog());
  EXPECT_TRUE(run.ReadListPage(1));
  EXPECT_TRUE(run.ReadListPage(2));
  EXPECT_TRUE(run.ReadListPage(3));
  EXPECT_FALSE(run.ReadListPage(4));

  const auto& posts = run.site.Blog().Posts;
  ASSERT_EQ(run.listed.size(), posts.size());
  // The order is compared index by index, so both the order within a page and the appending of
  // page after page are covered. Index 0 is the post of March 1st, hence the + 1 on the day.
  for (size_t i = 0; i < posts.size(); ++i) {
    const TSourcePost& article = run.listed[i];
    EXPECT_EQ(article.PostId, posts[i].Id);
    EXPECT_EQ(article.Title, posts[i].Title);
    EXPECT_EQ(article.PostDate, KoreaDayCountTime(EncodeDateTime(2008, 3, static_cast<int>(i) + 1)));
    // A list page yields only id, title and date. Category, content and tags must stay empty until
    // ReadPost fills them in.
    EXPECT_TRUE(article.Category.empty() && article.Content.empty() && article.Tags.empty());
  }
  EXPECT_EQ(run.Targets(), (std::vector<std::string>{ListTarget("0", 1), ListTarget("0", 2),
                                                     ListTarget("0", 3), ListTarget("0", 4)}));
}

TEST(TNaver2008Source, CategoryFilterListsOneCategoryOrNothingWithoutARequest) {
  NaverRun run(ListedBlog());
  // The filter is a name but the request needs a number, so the categories have to be read before
  // listing: "여행 사진" can then be sent as 12. Clearing the log afterwards keeps the menu request
  // out of the comparison below.
  run.source->ReadCategories();
  run.site.Log().Clear();

  run.source->CategoryFilter = "여행 사진";
  EXPECT_TRUE(run.ReadListPage(1));
  EXPECT_EQ(run.Targets(), std::vector<std::string>{ListTarget("12", 1)});
  const auto expected = testsites::PostsInCategory(run.site.Blog(), "12");
  ASSERT_EQ(run.listed.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(run.listed[i].PostId, expected[i]->Id);

  // The filter must equal a category's cleaned name exactly. A beginning of the name, a trailing
  // space, the menu's raw markup and a name outside the three categories all match nothing. In
  // that case no request may go out, since falling back to category 0 would list the whole blog.
  for (const char* filter : {"여행", "여행 사진 ", "일기<span class=\"new\">N</span>", "전체보기"}) {
    run.site.Log().Clear();
    run.source->CategoryFilter = filter;
    EXPECT_FALSE(run.ReadListPage(1)) << filter;
    EXPECT_TRUE(run.site.Log().Entries().empty()) << filter;
  }
}

TEST(TNaver2008Source, ListDatesTitlesAndEntriesWithoutADate) {
  BlogDescription blog;
  blog.BlogId = BlogName;
  // The title mixes characters that URL and HTML encodings treat specially, "+", "%" and "&" among
  // them, and must come back unchanged. A "+" read as a space or a "%" decoded once too often
  // would show here.
  const char* title = "A&B (1+1) -50% \"따옴표\" 'ㅋ' 100%";
  blog.Posts = {
      {"1", title, "", "2008/03/15", "x", {}, {}},
      {"2", "시간 있는 글", "", "2009/12/31 23:59", "x", {}, {}},
      {"3", "날짜 없는 글", "", "어제", "x", {}, {}},
      {"4", "목록에 날짜 칸 없음", "", "2008/01/01", "x", {}, {}},
  };
  // Without a date cell the entry is not taken as a post at all, so four posts give three listed
  // ones. An entry whose date cell holds unreadable text, like the third, is still listed.
  blog.Posts[3].ListDate = false;
  NaverRun run(blog);
  // The post dated "어제" gets the current time instead. That time cannot be known exactly, so it is
  // enclosed between one reading of the clock before the call and one after it.
  const double before = NowDateTime();
  EXPECT_TRUE(run.ReadListPage(1));
  const double after = NowDateTime();
  ASSERT_EQ(run.listed.size(), 3u);
  EXPECT_EQ(run.listed[0].Title, title);
  EXPECT_EQ(run.listed[0].PostDate, KoreaDayCountTime(EncodeDateTime(2008, 3, 15)));
  EXPECT_EQ(run.listed[1].PostDate, KoreaDayCountTime(EncodeDateTime(2009, 12, 31, 23, 59)));
  EXPECT_GE(run.listed[2].PostDate.UnixSeconds(), KoreaDayCountTime(before).UnixSeconds());
  EXPECT_LE(run.listed[2].PostDate.UnixSeconds(), KoreaDayCountTime(after).UnixSeconds());
}

TEST(TNaver2008Source, PageWithoutPostsLeavesTheListAlone) {
  NaverRun run(ListedBlog());
  run.source->BlogId = "somebody_else";  // the site answers with its error page
  // An error page looks like the end of the list: the result is false and nothing is appended,
  // even for page 1.
  EXPECT_FALSE(run.ReadListPage(1));
  EXPECT_TRUE(run.listed.empty());
}

BlogDescription PostBlog() {
  BlogDescription blog;
  blog.BlogId = BlogName;
  blog.Categories = {{"21", "사진첩", ""}};
  // The {{picture N}} marks are replaced by the entry with that index in Pictures, so the order of
  // the vector below matters. The upper-case P and the line breaks are there to be normalised by
  // the source.
  BlogPost pictures{"301", "사진 글", "21", "2008/03/15",
                    "<p>바다에서</p>\n<P>{{picture 0}}</P>\n{{picture 1}} 끝", {"바다", "여름", "사진"}, {}};
  // One picture lies on the site's own picture host and one elsewhere, because the source treats
  // them differently. The last field is extra attribute text for the tag, which shows whether a
  // tag was rewritten or left as it was.
  pictures.Pictures = {
      {PicturePlace::Site, "/blogfiles2/20080315_12/sea.jpg", testsites::MakeJpeg(64, 48), {},
       "width=\"500\" onclick=\"popview(this)\""},
      {PicturePlace::Foreign, "/photos/x.png?size=big&v=2", testsites::MakePng(8, 8), {}, "alt=\"남의 사진\""},
  };
  BlogPost div{"302", "div 글", "", "2008/03/16", "<b>굵게</b>\n둘째 줄", {}, {}};
  div.NaverPostViewDiv = true;
  // A post that has tags and a category but no body, so that each part of a post can be seen to be
  // read independently of the others.
  BlogPost empty{"303", "비공개", "21", "2008/03/17", "", {"태그"}, {}};
  empty.HasBody = false;
  blog.Posts = {pictures, div, empty};
  return blog;
}

// A URL as the plain picture tag writes it between its quotes: the query's "&" escaped.
std::string AttributeText(std::string Url) {
  // The step of 5 skips the "&amp;" just written. Searching on from the same place would find its
  // own "&" again and never end: "a&b" is replaced at 1 and the search goes on at 6, the "b".
  for (size_t at = 0; (at = Url.find('&', at)) != std::string::npos; at += 5) Url.replace(at, 1, "&amp;");
  return Url;
}

// The content is expected to begin with this div for both page forms, whether or not
// NaverPostViewDiv is set on the post.
constexpr const char* PostViewDiv = "<div id=\"post-view\" class=\"post-view pcol2\">";

// ReadPost takes the article as the list left it and returns it completed. Title, id and date are
// given values here that the post page does not have, so overwriting them would be noticed.
TEST(TNaver2008Source, PostPageGivesCategoryBodyAndTheFirstTag) {
  NaverRun run(PostBlog());
  run.source->WithImages = true;
  const BlogPost& post = run.site.Blog().Posts[0];
  TSourcePost article;
  article.PostId = post.Id;
  article.Title = "목록의 제목";
  article.PostDate = KoreaDayCountTime(123.0);
  article = run.source->ReadPost(article);

  EXPECT_EQ(article.Category, "사진첩");
  // Each opening p becomes a br, while closing tags and line breaks disappear. The site's own
  // picture is replaced by marker 0 and its address moves to PictureUrls at the same index. The
  // foreign picture is not collected: its tag is rewritten with only the address and border="0",
  // which loses the alt text.
  EXPECT_EQ(article.Content, std::string(PostViewDiv) + "<br>바다에서<br>" + PictureMarker(0) + "<img src=\"" +
                                 AttributeText(run.site.PictureUrl(post.Pictures[1])) + "\" border=\"0\"> 끝</div>");
  EXPECT_EQ(article.PictureUrls, std::vector<std::string>{run.site.PictureUrl(post.Pictures[0])});
  // The post carries three tags, and only the first is expected.
  EXPECT_EQ(article.Tags, std::vector<std::string>{"바다"});
  EXPECT_EQ(article.Title, "목록의 제목");
  EXPECT_EQ(article.PostId, "301");
  EXPECT_EQ(article.PostDate, KoreaDayCountTime(123.0));
  EXPECT_EQ(run.Targets(), (std::vector<std::string>{"/PostView.nhn?blogId=naver_tester&logNo=301",
                                                     "/BlogTagListInfo.nhn?blogId=naver_tester&logNo=301"}));
}

TEST(TNaver2008Source, PicturesStayAsTheyWereWhenNotWanted) {
  NaverRun run(PostBlog());
  run.source->WithImages = false;
  const BlogPost& post = run.site.Blog().Posts[0];
  TSourcePost article;
  article.PostId = post.Id;
  article = run.source->ReadPost(article);
  // With pictures off both tags keep their attributes and no marker is set. The "onclick" of the
  // page comes out as "on click" in this mode too. Replacing one "&" is enough here because the
  // foreign address has a single one in its query.
  EXPECT_EQ(article.Content, std::string(PostViewDiv) + "<br>바다에서<br><img src=\"" + run.site.PictureUrl(post.Pictures[0]) +
                                 "\" width=\"500\" on click=\"popview(this)\"><img src=\"" +
                                 run.site.PictureUrl(post.Pictures[1]).replace(
                                     run.site.PictureUrl(post.Pictures[1]).find('&'), 1, "&amp;") +
                                 "\" alt=\"남의 사진\"> 끝</div>");
  EXPECT_NE(article.Content.find("on click=\"popview(this)\""), std::string::npos);
}

TEST(TNaver2008Source, PostViewDivFormAndPostsWithoutBody) {
  NaverRun run(PostBlog());
  TSourcePost div;
  div.PostId = "302";
  div.Category = "그대로";
  div = run.source->ReadPost(div);
  // The line break between the two lines is removed without a space in its place, so the words
  // after it follow the closing b directly.
  EXPECT_EQ(div.Content, std::string(PostViewDiv) + "<b>굵게</b>둘째 줄</div>");
  EXPECT_EQ(div.Category, "그대로");  // no category link on the page
  EXPECT_TRUE(div.Tags.empty());

  // The log is cleared so that the count at the end covers this post alone: its page and its tag
  // listing.
  run.site.Log().Clear();
  TSourcePost empty;
  empty.PostId = "303";
  empty = run.source->ReadPost(empty);
  EXPECT_EQ(empty.Content, "");
  EXPECT_EQ(empty.Category, "사진첩");
  EXPECT_EQ(empty.Tags, std::vector<std::string>{"태그"});  // the tag listing is asked for all the same
  EXPECT_EQ(run.Targets().size(), 2u);
}

TEST(TNaver2008Source, BlogIdAndPostIdGoIntoTheUrlsUnescaped) {
  NaverRun run(PostBlog());
  // These characters would all change under ordinary URL escaping. The source must put both ids
  // into the address as they are, so "%41" is neither decoded nor turned into "%2541".
  run.source->BlogId = "a%41&c=<";
  run.source->ReadCategories();
  TSourcePost article;
  article.PostId = "1?2";
  article = run.source->ReadPost(article);
  EXPECT_EQ(run.Targets(), (std::vector<std::string>{"/NBlogMain.nhn?blogId=a%41&c=<",
                                                     "/PostView.nhn?blogId=a%41&c=<&logNo=1?2",
                                                     "/BlogTagListInfo.nhn?blogId=a%41&c=<&logNo=1?2"}));
}

TEST(TNaver2008Source, KoreanLettersInPageUrlsGoOutAsCp949Bytes) {
  NaverRun run(PostBlog());
  run.source->BlogId = "한글블로그";
  run.source->ReadCategories();
  // Each of the five syllables takes two bytes in CP949, the first one C7 D1, which makes ten
  // escapes. In UTF-8 there would be fifteen.
  EXPECT_EQ(run.Targets(), std::vector<std::string>{"/NBlogMain.nhn?blogId=%C7%D1%B1%DB%BA%ED%B7%CE%B1%D7"});
}

TEST(TNaver2008Source, RequestUrlEncodesNonAsciiAsCp949AndLeavesTheRestAlone) {
  TNaver2008Source source;
  // Only what is not ASCII is escaped, so the space in the second address and an escape already
  // present stay. The second CP949 byte of "똠" is 0x63, the letter "c", and is escaped all the
  // same because it belongs to a two-byte character. The choice of encoding is made for each
  // character: in one address the wave goes out as UTF-8 and "가" as B0 A1. A byte that is not
  // valid UTF-8 is escaped as it stands.
  const std::pair<std::string, std::string> cases[] = {
      {"http://h/a/b.jpg?x=1&y=%41", "http://h/a/b.jpg?x=1&y=%41"},
      {"http://h/바다 사진.jpg", "http://h/%B9%D9%B4%D9 %BB%E7%C1%F8.jpg"},
      {"http://h/똠.png", "http://h/%8C%63.png"},
      // Not in CP949: its UTF-8 bytes, as the page could not have written it otherwise.
      {"http://h/\xF0\x9F\x8C\x8A가.png", "http://h/%F0%9F%8C%8A%B0%A1.png"},
      {"http://h/\xFF.png", "http://h/%FF.png"},
  };
  for (const auto& [url, wire] : cases) EXPECT_EQ(source.RequestUrl(url), wire) << url;
}

TEST(TNaver2008Source, MasksComeFromTheEnvironmentNumberedHostFirst) {
  NaverRun run(PostBlog());
  const std::string pictures = run.site.ImageMasks();
  // The masks arrive as one string with a semicolon between them. Splitting at the first one gives
  // the two expected entries, and their order has to be kept.
  EXPECT_EQ(run.source->ImageMasks,
            (std::vector<std::string>{pictures.substr(0, pictures.find(';')), pictures.substr(pictures.find(';') + 1)}));
  EXPECT_TRUE(run.source->IsImageUrl(run.site.PictureUrl(run.site.Blog().Posts[0].Pictures[0])));
  EXPECT_FALSE(run.source->IsImageUrl(run.site.PictureUrl(run.site.Blog().Posts[0].Pictures[1])));
}

}  // namespace
}  // namespace tavrin
