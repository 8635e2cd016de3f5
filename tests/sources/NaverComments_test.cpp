// The comments of today's Naver posts, read through the source against the
// stand-in's comment service: paging, both forms of replies, the order they
// were written, what is left out, and the blog number asked for once.
#include "sources/navernow/NaverComments.h"

#include <gtest/gtest.h>

#include "platform/http/HttpClient.h"
#include "sources/navernow/NaverNowSource.h"
#include "testsites/EnvironmentVariable.h"
#include "testsites/NaverNowBlog.h"
#include "testsites/NaverNowMarkup.h"
#include "testsites/NaverNowSite.h"
#include "tests/helpers/CommentedBlog.h"
#include "tests/helpers/SiteRun.h"

namespace tavrin {
namespace {

using testsites::NaverNowSite;
using testsites::NowBlog;
using testsites::NowComment;
using testsites::NowPost;
using NowRun = test::SiteRun<NaverNowSite, TNaverNowSource>;

// The category number 8 must match the one category that BlogWith sets up.
NowPost Post(std::string LogNo) {
  return NowPost{std::move(LogNo), "댓글 많은 글", 8, "2020. 2. 3.", "2020. 2. 3. 10:00", testsites::NowEditor::One,
                 testsites::markup::OneText({"본문"}), {}, {}};
}

// The blog id is also the one by which the owner's comments are recognised, so the conversation's
// owner entries depend on it.
NowBlog BlogWith(std::vector<NowPost> Posts) {
  NowBlog blog;
  blog.BlogId = "src_blog";
  blog.Categories = {{8, "사진", 0, false}};
  blog.Posts = std::move(Posts);
  return blog;
}

// The post as a run reads it: listed, then read, then its comments.
TSourcePost ReadWithComments(NowRun& Run, size_t Index = 0) {
  Run.source->ReadCategories();
  // Listing appends to the run's list, so it is done only once for each run. A second call for
  // another index would otherwise find every post twice.
  if (Run.listed.empty()) Run.ReadListPage(1);
  TSourcePost post = Run.source->ReadPost(Run.listed.at(Index));
  Run.source->ReadComments(post);
  return post;
}

// Only the comment service's host is counted, which leaves out the list and post requests of the
// same run.
std::vector<std::string> CommentTargets(const NowRun& Run) {
  return Run.site.Log().Targets(NaverNowSite::CommentHostName);
}

TEST(TNaverComments, RepliesStandUnderTheirCommentsInTheOrderWrittenNestedOrFlat) {
  // The service can send replies inside their comment or in one flat row with it. Both forms must
  // give the same tree, so the same checks run over each with a fresh site and source.
  for (const bool flat : {false, true}) {
    SCOPED_TRACE(flat ? "flat" : "nested");
    NowPost post = Post("501");
    post.Comments = test::Conversation();
    NowBlog blog = BlogWith({post});
    blog.FlatReplies = flat;
    NowRun run(std::move(blog));
    const TSourcePost read = ReadWithComments(run);
    ASSERT_TRUE(read.CommentsRead);
    // The reply to the deleted comment stands alone, so its text is not lost.
    ASSERT_EQ(read.Comments.size(), 3u);
    const TPostComment& first = read.Comments[0];
    EXPECT_EQ(first.Author, "첫 손님");
    EXPECT_EQ(first.AuthorUrl, run.site.BaseUrl() + "/guest_one");
    EXPECT_EQ(first.Written, KoreaPostTime(1614801967));  // 2021-03-04 05:06:07 Korea time
    // Content is ready-made HTML: a line break of the writer's becomes a br and "&" is escaped, so
    // it must not be escaped again later.
    EXPECT_EQ(first.Content, "안녕하세요<br>반가워요 &amp; 또 봐요");
    EXPECT_FALSE(first.ByOwner);
    // The tree is only two levels deep. An answer to a reply is lifted up to the top comment's
    // list, which is why two replies are counted here.
    ASSERT_EQ(first.Replies.size(), 2u);
    EXPECT_EQ(first.Replies[0].Content, "답글입니다");
    EXPECT_TRUE(first.Replies[0].ByOwner);  // by the blog's own id
    EXPECT_EQ(first.Replies[1].Content, "답글의 답글");  // a reply to a reply stands under the same comment
    EXPECT_EQ(first.Replies[1].AuthorUrl, "https://home.example/me");
    const TPostComment& second = read.Comments[1];
    EXPECT_TRUE(second.ByOwner);
    EXPECT_EQ(second.Content, "alert(1)고맙습니다");  // no markup of the writer's survives
    ASSERT_EQ(second.Replies.size(), 1u);
    EXPECT_EQ(second.Replies[0].AuthorUrl, "");  // no script address
    EXPECT_EQ(read.Comments[2].Content, "지운 댓글에 단 답글");
    EXPECT_TRUE(read.Comments[2].Replies.empty());
    // Deleted, blinded, and secret without the owner's login.
    EXPECT_EQ(read.CommentsLeftOut, 3);
  }
}

TEST(TNaverComments, PagesAreAskedForUntilTheLastAndTheBlogNumberOnce) {
  NowPost many = Post("602");
  for (int i = 0; i < 250; ++i) {
    char no[32];
    // Thirteen fixed digits and five counted ones make an 18-digit number. The zero padding keeps
    // numeric and textual order the same.
    std::snprintf(no, sizeof no, "2000000000000%05d", i);
    char time[40];
    // The comments are a minute apart: number 249 is written at 04:09 on the first day. Times that
    // rise with i let the loop below check the order by the text alone.
    std::snprintf(time, sizeof time, "2022-01-%02dT%02d:%02d:00+0900", 1 + i / 24 / 60 % 28, i / 60 % 24, i % 60);
    many.Comments.push_back({.No = no, .UserName = "손님 " + std::to_string(i), .RegTime = time,
                             .Contents = "댓글 " + std::to_string(i)});
  }
  NowPost few = Post("601");
  few.Comments = {{.No = "7", .Contents = "하나"}};
  for (const bool inPage : {true, false}) {
    SCOPED_TRACE(inPage ? "blog number in the post view" : "blog number from the mobile API");
    NowBlog blog = BlogWith({many, few});
    blog.BlogNoInPage = inPage;
    NowRun run(std::move(blog));
    const TSourcePost first = ReadWithComments(run, 0);
    const TSourcePost second = ReadWithComments(run, 1);
    ASSERT_EQ(first.Comments.size(), 250u);
    // ASSERT ends the test at the first wrong comment, since one slip in the order would make
    // nearly all of the 250 fail.
    for (size_t i = 0; i < first.Comments.size(); ++i)
      ASSERT_EQ(first.Comments[i].Content, "댓글 " + std::to_string(i)) << "oldest first";
    ASSERT_EQ(second.Comments.size(), 1u);
    const auto targets = CommentTargets(run);
    ASSERT_EQ(targets.size(), 4u);  // pages of 100, 100, 50, then the other post's one
    for (int page = 1; page <= 3; ++page) {
      // The closing "&" makes the match exact, so that a page number is not found as the beginning
      // of a longer one.
      EXPECT_NE(targets[static_cast<size_t>(page - 1)].find("&page=" + std::to_string(page) + "&"), std::string::npos);
      EXPECT_NE(targets[static_cast<size_t>(page - 1)].find("objectId=48172395_201_602&"), std::string::npos);
    }
    int infoRequests = 0;
    for (const auto& target : run.site.Log().Targets(NaverNowSite::MobileHostName))
      infoRequests += target.ends_with("/comments-info");
    // Two posts are read but the blog number is asked for at most once, so the source has to
    // remember it between posts. When the post view already gives it, no such request is made.
    EXPECT_EQ(infoRequests, inPage ? 0 : 1);
    for (const auto& entry : run.site.Log().Entries()) {
      // The service refuses requests without a Referer, so each request to its host has to carry
      // one.
      if (entry.Host == NaverNowSite::CommentHostName) {
        EXPECT_TRUE(entry.Header("Referer").has_value());
      }
    }
  }
}

TEST(TNaverComments, APostWithoutCommentsAsksNothingAndClosedCommentsAreNone) {
  NowPost closed = Post("702");
  closed.Comments = {{.No = "1", .Contents = "예전 댓글"}};
  closed.CommentsClosed = true;
  NowRun run(BlogWith({closed, Post("701")}));
  const TSourcePost withClosed = ReadWithComments(run, 0);
  // Closed comments count as read, with none found. That must be kept apart from a failed page,
  // which the counter below rules out.
  EXPECT_TRUE(withClosed.CommentsRead);
  EXPECT_TRUE(withClosed.Comments.empty());
  EXPECT_EQ(run.source->Counters().PagesFailed, 0);
  const size_t asked = CommentTargets(run).size();
  const TSourcePost none = ReadWithComments(run, 1);
  EXPECT_TRUE(none.CommentsRead);
  EXPECT_EQ(CommentTargets(run).size(), asked);  // the list counted none
}

TEST(TNaverComments, TheServiceQuirksAreReadAndRefusalsAreNoComments) {
  NowPost post = Post("801");
  post.Comments = {{.No = "123456789012345678", .Contents = "숫자가 긴 댓글"}};
  NowRun run(BlogWith({post}));
  // The service is asked directly here, without the source, so that its raw answers can be handed
  // to ReadNaverCommentPage.
  THttpClient http;
  const std::string base = run.site.CommentBaseUrl() + "/commentBox/cbox/";
  const std::string query = "?ticket=blog&pool=blogid&objectId=48172395_201_801&page=1&pageSize=100";
  ASSERT_TRUE(http.Send("GET", base + "web_naver_list_json.json" + query));
  EXPECT_EQ(http.Status, 403);  // without a Referer
  EXPECT_EQ(http.Body, "");
  http.ExtraHeaders = {"Referer: " + run.site.MobileBaseUrl() + "/src_blog/801"};
  const TCommentContext context{"src_blog", run.site.BaseUrl()};
  // One file name gives plain JSON and the other wraps it in the callback. The reader has to
  // accept either without being told which it gets.
  for (const std::string file : {"web_naver_list_json.json", "web_naver_list_jsonp.json"}) {
    ASSERT_TRUE(http.Send("GET", base + file + query + "&_callback=cb"));
    const TNaverCommentPage page = ReadNaverCommentPage(http.Body, context);
    EXPECT_EQ(page.Kind, TCommentAnswerKind::Comments) << file;
    ASSERT_EQ(page.Entries.size(), 1u);
    // The number is larger than 2^53, so a double would round it to 123456789012345680 and replies
    // would no longer find their comment.
    EXPECT_EQ(page.Entries[0].No, "123456789012345678");  // a bare number, never a double
    // With a byte order mark before it.
    EXPECT_EQ(ReadNaverCommentPage("\xEF\xBB\xBF" + http.Body, context).Entries.size(), 1u);
  }
  ASSERT_TRUE(http.Send("GET", base + "web_naver_list_json.json?ticket=blog&pool=cbox9&objectId=48172395_201_801"));
  // A refusal is a readable answer that carries a code, unlike the HTML page below, which is no
  // answer of the service at all.
  const TNaverCommentPage refused = ReadNaverCommentPage(http.Body, context);
  EXPECT_EQ(refused.Kind, TCommentAnswerKind::Refused);
  EXPECT_EQ(refused.Code, "3300");
  EXPECT_EQ(ReadNaverCommentPage("<html>점검 중</html>", context).Kind, TCommentAnswerKind::Unreadable);
}

TEST(TNaverComments, AServiceThatCannotBeReadIsAPageNotHadAndNoCommentsRead) {
  NowPost post = Post("901");
  post.Comments = {{.No = "1", .Contents = "하나"}};
  NowRun run(BlogWith({post}));
  // The variable is changed before the source is built anew, so that the new source starts with
  // the wrong address.
  setenv("TAVRIN_NAVERNOW_COMMENT_BASE", run.site.BaseUrl().c_str(), 1);  // the blog's host knows no comment path
  run.source.emplace();
  // The rebuilt source has lost the settings of the run, so the blog id is set again. Empty pauses
  // keep the failing requests from slowing the test down.
  run.source->BlogId = "src_blog";
  run.source->Retry.Pauses = {};
  const TSourcePost read = ReadWithComments(run);
  // CommentsRead stays false so that a caller can tell "could not be read" from "has none". Both
  // leave the list empty.
  EXPECT_FALSE(read.CommentsRead);
  EXPECT_TRUE(read.Comments.empty());
  EXPECT_EQ(run.source->Counters().PagesFailed, 1);
}

TEST(TNaverComments, EntriesOfRepeatedPagesAreTakenOnce) {
  TNaverCommentTree tree;
  TNaverComment entry;
  // An entry that names itself as its parent is a top-level comment, not a reply.
  entry.No = entry.ParentNo = "5";
  entry.Comment.Content = "한 번";
  // Pages can overlap when comments arrive between two requests. The entry's number decides, so
  // adding it a second time changes nothing.
  tree.Add({entry});
  tree.Add({entry});
  EXPECT_EQ(tree.Comments().size(), 1u);
}

}  // namespace
}  // namespace tavrin
