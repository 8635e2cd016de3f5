// Whole backups of a today's-Naver blog with comments, in each format: the
// comments reach the file as its importer reads them, the check reads them
// back, the summary counts them, and a later run asks again only for what may
// have changed.
#include <gtest/gtest.h>

#include <expat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>

#include "backup/BackupJob.h"
#include "backup/JobLine.h"
#include "formats/markdown/MarkdownCheck.h"
#include "formats/tattertools/TattertoolsCheck.h"
#include "formats/wordpress/WxrCheck.h"
#include "platform/FileStream.h"
#include "sites/SiteTable.h"
#include "sources/navernow/NaverNowSource.h"
#include "testsites/NaverNowMarkup.h"
#include "testsites/NaverNowSite.h"
#include "tests/helpers/CommentedBlog.h"
#include "tests/helpers/JobRun.h"
#include "tests/helpers/RecordingTarget.h"
#include "tests/helpers/TestHome.h"
#include "tests/helpers/XmlCheck.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using testsites::NaverNowSite;
using testsites::NowBlog;
using testsites::NowComment;
using testsites::NowPost;

// The Markdown test expects the owner's address to end in this same id, so the two texts change
// together.
constexpr const char* BlogId = "src_blog";

// The 8 is the number of the single category that CommentedBlog lists. Date is copied, not moved,
// because it fills two fields: as it stands and with " 10:00" added, so "2021. 3. 1." also gives
// "2021. 3. 1. 10:00".
NowPost Post(std::string LogNo, std::string Title, std::string Date) {
  return NowPost{std::move(LogNo), std::move(Title), 8, Date, Date + " 10:00", testsites::NowEditor::One,
                 testsites::markup::OneText({"본문"}), {}, {}};
}

// The posts stand newest first, and the tests rely on it: Posts[0] is the talked-about one here,
// while the Tattertools file, oldest first, has it at index 2. The three posts cover comments
// present, no comments, and comments closed after one was written.
NowBlog CommentedBlog() {
  NowBlog blog;
  blog.BlogId = BlogId;
  blog.Categories = {{8, "사진", 0, false}};
  NowPost talked = Post("3", "이야기 나눈 글", "2021. 3. 1.");
  talked.Comments = test::Conversation();
  NowPost quiet = Post("2", "조용한 글", "2020. 1. 1.");
  NowPost closed = Post("1", "댓글 닫은 글", "2019. 1. 1.");
  closed.Comments = {{.No = "9", .Contents = "닫기 전 댓글"}};
  closed.CommentsClosed = true;
  blog.Posts = {talked, quiet, closed};
  return blog;
}

// What a test needs once the job has ended. Path and Summary are taken from Job, and Summary is
// the last line logged.
struct BackupRun {
  test::JobRun Job;
  std::string Path;
  std::string Summary;
};

// Googletest builds a new fixture for each test, so stored comments and logged requests never pass
// from one test to another. The site is put into the environment in the constructor, before a test
// body can start a job.
class CommentsEndToEnd : public ::testing::Test {
protected:
  CommentsEndToEnd() : site(CommentedBlog()) { site.SetEnvironment(); }

  // Runs one job to its end against the shared home folder. Prepare is called after the defaults
  // are set, so it can override any of them, as the test without comments does.
  BackupRun Backup(TBackupFormat Format, const std::function<void(TJobParameters&)>& Prepare = {}) {
    test::RecordingTarget target;
    TJobParameters parameters;
    parameters.SiteId = SiteNaverNow;
    parameters.BlogId = BlogId;
    parameters.Format = Format;
    parameters.MediaUrl = "http://203.0.113.5:8080";
    parameters.Home = THomeFolder(home.Path().string());
    if (Prepare) Prepare(parameters);
    BackupRun run;
    run.Job = test::RunJob(std::move(parameters), target);
    run.Path = run.Job.Job->BackupPath();
    // The guard is needed because back() on an empty vector is undefined; a job that logged
    // nothing gives an empty summary.
    run.Summary = run.Job.Logs.empty() ? std::string() : run.Job.Logs.back();
    return run;
  }

  // Counts since the fixture was built, as its log is not cleared between runs: a second run that
  // asks nothing leaves the number unchanged. Requests to another NaverNowSite, such as the one in
  // the later-run test, are not in it.
  int CommentRequests() const { return static_cast<int>(site.Log().Targets(NaverNowSite::CommentHostName).size()); }

  // Shared by the Backup calls of a test, which is how a second run finds what the first one
  // stored.
  test::TestHome home;
  NaverNowSite site;
};

// A Tattertools comment as read back: what the importer takes of it.
struct ReadComment {
  std::string Name, Homepage, Content, Written, Secret;
  std::vector<ReadComment> Replies;
};

// The comments of each post, as nested <comment> elements, read with expat.
std::vector<std::vector<ReadComment>> TattertoolsComments(const std::string& Bytes, std::string& Error) {
  // Expat takes plain function pointers, so the handlers below cannot capture anything; they reach
  // this state through the user data pointer.
  struct State {
    std::vector<std::vector<ReadComment>> Posts;
    // The pointers stay valid while vectors grow: a new comment is appended to the innermost open
    // comment's replies, or to the post's list when none is open, and no element of that vector is
    // open at that moment.
    std::vector<ReadComment*> Open;  // the comments being read, outermost first
    // The elements now open, outermost first. The end handler pops its own name, after which
    // back() is the parent.
    std::vector<std::string> Names;
    // Holds the characters since the latest tag, being cleared at both start and end tags. Text
    // before a child element is therefore dropped, which suits fields that hold text alone.
    std::string Text;
  } state;
  // XML_Parser is itself a pointer type, so the pointer is removed for unique_ptr to put back. The
  // deleter frees the parser after a failed parse too.
  std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> parser(XML_ParserCreate("UTF-8"),
                                                                                      XML_ParserFree);
  XML_SetUserData(parser.get(), &state);
  XML_SetElementHandler(
      parser.get(),
      [](void* Data, const XML_Char* Name, const XML_Char**) {
        auto* s = static_cast<State*>(Data);
        const std::string name = Name;
        // A post gets its entry before any comment is seen, so one without comments still counts
        // and keeps later indexes right. The comment branch needs that entry, since it calls
        // back() on Posts.
        if (name == "post") s->Posts.emplace_back();
        if (name == "comment") {
          auto& into = s->Open.empty() ? s->Posts.back() : s->Open.back()->Replies;
          s->Open.push_back(&into.emplace_back());
        }
        s->Names.push_back(name);
        s->Text.clear();
      },
      [](void* Data, const XML_Char*) {
        auto* s = static_cast<State*>(Data);
        const std::string name = s->Names.back();
        s->Names.pop_back();
        if (name == "comment") {
          s->Open.pop_back();
        } else if (!s->Open.empty()) {
          ReadComment& comment = *s->Open.back();
          if (name == "name") comment.Name = s->Text;
          if (name == "homepage") comment.Homepage = s->Text;
          // The parent test keeps a content element nested deeper in the comment from overwriting
          // the comment's own. Names cannot be empty here, because an open comment still has its
          // name on the stack. The other fields are taken at any depth.
          if (name == "content" && s->Names.back() == "comment") comment.Content = s->Text;
          if (name == "written") comment.Written = s->Text;
          if (name == "secret") comment.Secret = s->Text;
        }
        s->Text.clear();
      });
  // Expat may deliver one run of text in several calls, for instance around a line break or an
  // entity such as &amp;, so pieces are appended. Each piece comes with a length and no
  // terminating null.
  XML_SetCharacterDataHandler(parser.get(), [](void* Data, const XML_Char* Text, int Length) {
    static_cast<State*>(Data)->Text.append(Text, static_cast<size_t>(Length));
  });
  // The final 1 marks this as the last piece of input, so an element left open counts as an error.
  // Error is written on failure alone; callers pass an empty string and test whether it stayed so.
  // After a failure the posts read so far are still returned.
  if (XML_Parse(parser.get(), Bytes.data(), static_cast<int>(Bytes.size()), 1) == XML_STATUS_ERROR)
    Error = XML_ErrorString(XML_GetErrorCode(parser.get()));
  return state.Posts;
}

TEST_F(CommentsEndToEnd, TattertoolsCommentsNestTheirRepliesOneLevelAsTheImporterReadsThem) {
  const BackupRun run = Backup(TBackupFormat::Tattertools);
  ASSERT_EQ(run.Job.Job->Outcome(), TJobOutcome::Completed) << ::testing::PrintToString(run.Job.Problems);
  const std::string bytes = LoadFileBytes(run.Path);
  std::string error;
  const auto posts = TattertoolsComments(bytes, error);
  ASSERT_EQ(error, "");
  ASSERT_EQ(posts.size(), 3u);
  const auto& talked = posts[2];  // written oldest first
  // Three top-level comments, with two replies under the first and one under the second, make the
  // six that the summary and the check report below.
  ASSERT_EQ(talked.size(), 3u);
  EXPECT_EQ(talked[0].Name, "첫 손님");
  EXPECT_EQ(talked[0].Homepage, site.BaseUrl() + "/guest_one");
  EXPECT_EQ(talked[0].Content, "안녕하세요\n반가워요 & 또 봐요");  // the importer shows plain text
  // Seconds since 1970 in UTC: 2021-03-03 20:06:07, which is 05:06:07 on 4 March in Korea, the
  // same moment the WordPress and Markdown tests expect.
  EXPECT_EQ(talked[0].Written, "1614801967");
  EXPECT_EQ(talked[0].Secret, "0");
  ASSERT_EQ(talked[0].Replies.size(), 2u);
  EXPECT_EQ(talked[0].Replies[0].Content, "답글입니다");
  // A reply to a reply is not nested further: it becomes the second entry in this list, beside the
  // reply it answers.
  EXPECT_TRUE(talked[0].Replies[0].Replies.empty());
  // The words inside the script element stay as plain text; the search of the raw bytes below
  // shows that the tag itself is gone.
  EXPECT_EQ(talked[1].Content, "alert(1)고맙습니다");
  EXPECT_EQ(talked[1].Replies.size(), 1u);
  EXPECT_TRUE(posts[0].empty());  // comments closed: none to read, nothing lost
  EXPECT_TRUE(posts[1].empty());
  EXPECT_EQ(bytes.find("<script"), std::string::npos);
  EXPECT_EQ(bytes.find("onclick"), std::string::npos);
  EXPECT_NE(run.Summary.find("백업한 댓글 6개, 빼놓은 댓글 3개"), std::string::npos) << run.Summary;
  const TBackupCheck check = CheckTattertoolsFile(run.Path);
  EXPECT_TRUE(check.ImportsWhole());
  EXPECT_EQ(check.Comments, 6);
}

TEST_F(CommentsEndToEnd, WordPressCommentsNameTheirParentAndPassTheImportersExpectations) {
  const BackupRun run = Backup(TBackupFormat::WordPress);
  ASSERT_EQ(run.Job.Job->Outcome(), TJobOutcome::Completed) << ::testing::PrintToString(run.Job.Problems);
  const test::XmlResult xml = test::ParseXml(LoadFileBytes(run.Path));
  ASSERT_TRUE(xml.Ok) << xml.Error;
  // Each comment in order: its item's post id, id, parent, date, approval.
  struct Seen {
    std::string Post = {}, Id = {}, Parent = {}, Date = {}, DateGmt = {}, Content = {}, Approved = {}, Author = {},
                Url = {}, Type = {};
  };
  std::vector<Seen> comments;
  std::string post;
  // The loop relies on document order: a post id must come before that post's comments, and a
  // wp:comment before its own fields, which then go to the latest comment begun.
  for (const auto& element : xml.Elements) {
    if (element.Name == "wp:post_id") post = element.Text;
    if (element.Name == "wp:comment") comments.push_back({.Post = post});
    // Elements ahead of the first comment are passed over, as back() needs an entry.
    if (comments.empty()) continue;
    Seen& at = comments.back();
    if (element.Name == "wp:comment_id") at.Id = element.Text;
    if (element.Name == "wp:comment_parent") at.Parent = element.Text;
    if (element.Name == "wp:comment_date") at.Date = element.Text;
    if (element.Name == "wp:comment_date_gmt") at.DateGmt = element.Text;
    if (element.Name == "wp:comment_content") at.Content = element.Text;
    if (element.Name == "wp:comment_approved") at.Approved = element.Text;
    if (element.Name == "wp:comment_author") at.Author = element.Text;
    if (element.Name == "wp:comment_author_url") at.Url = element.Text;
    if (element.Name == "wp:comment_type") at.Type = element.Text;
  }
  ASSERT_EQ(comments.size(), 6u);
  std::set<std::string> earlier;
  for (const auto& comment : comments) {
    SCOPED_TRACE(comment.Id);
    EXPECT_EQ(comment.Post, "3");  // every comment inside its post's item, the last written
    // A parent must already have been seen. The comment's own id is added on the next line, so one
    // naming itself as parent fails here.
    EXPECT_TRUE(comment.Parent == "0" || earlier.contains(comment.Parent));
    // insert reports false for an id already present, so this also proves the ids unique across
    // the file.
    EXPECT_TRUE(earlier.insert(comment.Id).second);
    // The length of "2021-03-04 05:06:07".
    EXPECT_EQ(comment.Date.size(), 19u);
    EXPECT_EQ(comment.Approved, "1");
    EXPECT_EQ(comment.Type, "");
    EXPECT_FALSE(comment.Content.empty());
  }
  EXPECT_EQ(comments[0].Date, "2021-03-04 05:06:07");
  // Nine hours behind the local date, which here also moves it to the day before.
  EXPECT_EQ(comments[0].DateGmt, "2021-03-03 20:06:07");
  // The content stays HTML in this format: the line break is a <br> and the ampersand an entity,
  // where the Tattertools file has a newline and a bare "&".
  EXPECT_EQ(comments[0].Content, "안녕하세요<br>반가워요 &amp; 또 봐요");
  EXPECT_EQ(comments[0].Author, "첫 손님");
  EXPECT_EQ(comments[1].Parent, comments[0].Id);
  // This is the reply to a reply; its parent is the top-level comment, not the reply at index 1.
  EXPECT_EQ(comments[2].Parent, comments[0].Id);
  EXPECT_EQ(comments[3].Parent, "0");
  EXPECT_EQ(comments[4].Parent, comments[3].Id);
  EXPECT_EQ(comments[4].Url, "");
  const TBackupCheck check = CheckWxrFile(run.Path);
  EXPECT_TRUE(check.ImportsWhole());
  EXPECT_EQ(check.Comments, 6);
}

TEST_F(CommentsEndToEnd, MarkdownFrontMatterListsTheCommentsWithTheirReplies) {
  const BackupRun run = Backup(TBackupFormat::Markdown);
  ASSERT_EQ(run.Job.Job->Outcome(), TJobOutcome::Completed) << ::testing::PrintToString(run.Job.Problems);
  // Stays empty if no folder ending in "-3" holds an index.md, and the search below then fails.
  std::string text;
  for (const auto& entry : fs::recursive_directory_iterator(run.Path))
    if (entry.path().filename() == "index.md" && entry.path().parent_path().filename().string().ends_with("-3"))
      text = LoadFileBytes(entry.path().string());
  // Matched as one unbroken piece, so key order, indentation and quoting all count. It ends at the
  // second comment's author; what follows is covered by the check's count alone.
  const std::string expected =
      "comments:\n"
      "  - author: \"첫 손님\"\n"
      "    url: \"" + site.BaseUrl() + "/guest_one\"\n"
      "    date: 2021-03-04T05:06:07+09:00\n"
      "    content: \"안녕하세요<br>반가워요 &amp; 또 봐요\"\n"
      "    owner: false\n"
      "    replies:\n"
      "      - author: \"주인장\"\n"
      "        url: \"" + site.BaseUrl() + "/src_blog\"\n"
      "        date: 2021-03-04T07:00:00+09:00\n"
      "        content: \"답글입니다\"\n"
      "        owner: true\n"
      "      - author: \"첫 손님\"\n"
      "        url: \"https://home.example/me\"\n"
      "        date: 2021-03-05T00:00:01+09:00\n"
      "        content: \"답글의 답글\"\n"
      "        owner: false\n"
      "  - author: \"주인장\"\n";
  EXPECT_NE(text.find(expected), std::string::npos) << text;
  const TMarkdownCheck check = CheckMarkdownFolder(run.Path);
  EXPECT_TRUE(check.BuildsWhole()) << ::testing::PrintToString(check.Issues);
  EXPECT_EQ(check.Comments, 6);
}

TEST_F(CommentsEndToEnd, WithoutCommentsNothingIsAskedOfTheCommentService) {
  const BackupRun run = Backup(TBackupFormat::Tattertools, [](TJobParameters& Job) { Job.WithComments = false; });
  ASSERT_EQ(run.Job.Job->Outcome(), TJobOutcome::Completed);
  EXPECT_EQ(CommentRequests(), 0);
  EXPECT_EQ(LoadFileBytes(run.Path).find("<comment>"), std::string::npos);
  // Even a count of zero would fail: the summary must not mention comments at all.
  EXPECT_EQ(run.Summary.find("댓글"), std::string::npos) << run.Summary;
}

TEST_F(CommentsEndToEnd, ALaterRunAsksAgainOnlyForChangedCountsAndRecentPosts) {
  ASSERT_EQ(Backup(TBackupFormat::Tattertools).Job.Job->Outcome(), TJobOutcome::Completed);
  const int first = CommentRequests();
  EXPECT_EQ(first, 2);  // the talked-about post and the closed one; the quiet one counts none
  // Nothing changed, every post old: all from the store.
  const BackupRun again = Backup(TBackupFormat::Tattertools);
  // The log still holds the first run's requests, so an equal total means this run made none.
  EXPECT_EQ(CommentRequests(), first);
  EXPECT_NE(again.Summary.find("백업한 댓글 6개, 빼놓은 댓글 3개"), std::string::npos) << again.Summary;
  std::string error;
  EXPECT_EQ(TattertoolsComments(LoadFileBytes(again.Path), error)[2].size(), 3u);

  // A week on: a new comment under the old post, and a new post with one of its own.
  NowBlog later = CommentedBlog();
  // Index 0 is the talked-about post only until the new one is inserted at the front, so this line
  // has to come first. The extra comment is what makes the post's count differ from the stored
  // one.
  later.Posts[0].Comments.push_back({.No = "100000000000000010", .UserName = "새 손님",
                                     .RegTime = "2021-04-01T09:00:00+0900", .Contents = "늦은 댓글"});
  // The relative date, "3 hours ago", makes this post recent whenever the test runs; a fixed date
  // would age out.
  NowPost recent = Post("4", "새 글", "3시간 전");
  recent.Comments = {{.No = "11", .Contents = "첫 댓글"}};
  later.Posts.insert(later.Posts.begin(), recent);
  NaverNowSite week(std::move(later));
  // Points later jobs at this site instead of the fixture's. The home folder is unchanged, so what
  // the earlier runs stored is still there to compare with.
  week.SetEnvironment();
  const BackupRun weekly = Backup(TBackupFormat::Tattertools);
  ASSERT_EQ(weekly.Job.Job->Outcome(), TJobOutcome::Completed) << ::testing::PrintToString(weekly.Job.Problems);
  std::vector<std::string> asked;
  for (const auto& target : week.Log().Targets(NaverNowSite::CommentHostName))
    asked.push_back(target.substr(target.find("_201_") + 5, 1));
  EXPECT_EQ(asked, (std::vector<std::string>{"3", "4"}));  // the changed count and the recent post only
  // The six from before, the late one under the old post and the one under the new post.
  EXPECT_NE(weekly.Summary.find("백업한 댓글 8개"), std::string::npos) << weekly.Summary;
  // The recent post is asked again the next time too, however its count stands.
  week.Log().Clear();
  Backup(TBackupFormat::Tattertools);
  asked.clear();
  for (const auto& target : week.Log().Targets(NaverNowSite::CommentHostName))
    asked.push_back(target.substr(target.find("_201_") + 5, 1));
  // Post 3 is not asked about again, because the weekly run stored its comments at the new count.
  EXPECT_EQ(asked, (std::vector<std::string>{"4"}));
}

// Stands apart from the fixture because it needs a different blog: three posts that cannot be read
// are put in front of the usual ones. Two are non-public in different ways and must give the same
// message; the third is missing and must give another.
TEST(NonPublicPosts, WithoutTheOwnersLoginEachIsSaidToBeNonPublicNotEmpty) {
  test::TestHome home;
  NowBlog blog = CommentedBlog();
  NowPost mine = Post("7", "나만 보는 글", "2022. 1. 1.");
  mine.Access = testsites::NowAccess::Private;
  NowPost neighbours = Post("6", "이웃에게만", "2022. 1. 1.");
  neighbours.Access = testsites::NowAccess::PrivateToLogin;
  neighbours.OpenType = "1";
  NowPost gone = Post("5", "지워진 글", "2022. 1. 1.");
  gone.Access = testsites::NowAccess::Missing;
  blog.Posts.insert(blog.Posts.begin(), {mine, neighbours, gone});
  NaverNowSite site(std::move(blog));
  site.SetEnvironment();
  test::RecordingTarget target;
  TJobParameters parameters;
  parameters.SiteId = SiteNaverNow;
  parameters.BlogId = BlogId;
  parameters.Retry.Pauses = {};
  const test::JobRun run = test::RunJob(std::move(parameters), target);
  // Compares whole lines, so the category, title, wording and final full stop must all match.
  const auto has = [&run](const std::string& Line) {
    return std::find(run.Problems.begin(), run.Problems.end(), Line) != run.Problems.end();
  };
  for (const char* title : {"나만 보는 글", "이웃에게만"})
    EXPECT_TRUE(has("[사진] \"" + std::string(title) +
                    "\" 비공개 글이라 받지 못했습니다 (블로그 주인의 로그인이 있어야 받을 수 있습니다)."))
        << title << ::testing::PrintToString(run.Problems);
  EXPECT_TRUE(has("[사진] \"지워진 글\" 내용이 없습니다."));  // a public post that is gone stays what it was
}

}  // namespace
}  // namespace tavrin
