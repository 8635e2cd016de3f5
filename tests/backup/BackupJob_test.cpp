/*
 * Runs whole backup jobs against a blog scripted in memory and compares the file they leave and
 * the lines they report with texts built here. A BlogScript holds pages, posts and hooks;
 * ScriptedSource serves them through a reference, so a test can still set hooks after making the
 * job and read PagesAsked when the run is over. MakeJob builds the job, Run resumes it and waits
 * for its end. The expectation helpers follow the order of a normal run: discovery statuses, two
 * lines per written post, the footer status, the file size, the summary.
 */
#include "backup/BackupJob.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <tuple>

#include "backup/BackupLock.h"
#include "backup/JobLine.h"
#include "platform/Clock.h"
#include "platform/FileStream.h"
#include "sites/SiteTable.h"
#include "support/DateTime.h"
#include "support/FormatThousands.h"
#include "tests/helpers/ExpectedBackup.h"
#include "tests/helpers/RecordingTarget.h"
#include "tests/helpers/TestHome.h"
#include "tests/helpers/XmlCheck.h"
#include "formats/RedirectList.h"

namespace tavrin {
namespace {

using test::JobLine;

// What a scripted blog holds and how its source misbehaves.
struct BlogScript {
  std::vector<TSourceCategory> Categories;
  std::vector<std::vector<TSourcePost>> Pages;  // list pages 1, 2, ...
  std::map<std::string, TSourcePost> Posts;     // by PostId: Category, Content, Tags
  // Compared with the PostId of each post being read, after OnArticle has run, so a hook still
  // sees the post that fails.
  std::string ThrowAtPost;                   // ReadPost of this post raises
  std::function<void(int Page)> OnPage;      // runs inside ReadListPage
  std::function<void(const std::string& PostId)> OnArticle;  // runs inside ReadPost
  // Filled by the source in the order of the requests, including the empty page that ends a list,
  // so it shows exactly how far discovery went.
  std::vector<int> PagesAsked;
};

// Plays back a BlogScript it doesn't own. The script has to outlive the job, which is why tests
// declare it before the job.
class ScriptedSource : public TBlogSource {
public:
  explicit ScriptedSource(BlogScript& Script) : script_(Script) {}
  std::vector<TSourcePost> ReadListPage(int32_t PageNo) override {
    // Recorded before the hook runs, so a page whose hook cancels the job still counts as asked.
    script_.PagesAsked.push_back(PageNo);
    if (script_.OnPage) script_.OnPage(PageNo);
    // A page outside the script is empty, not an error. That is how a list normally ends: 13 posts
    // in pages of 10 make page 3 the first empty one.
    if (PageNo < 1 || PageNo > static_cast<int>(script_.Pages.size())) return {};
    return script_.Pages[static_cast<size_t>(PageNo - 1)];
  }
  TSourcePost ReadPost(TSourcePost Article) override {
    if (script_.OnArticle) script_.OnArticle(Article.PostId);
    if (Article.PostId == script_.ThrowAtPost) throw std::runtime_error("사이트 응답을 읽을 수 없습니다");
    // Just the three fields a post page supplies are replaced; title, id and date stay as the list
    // page gave them. A post missing from the map comes back as it was listed.
    if (const auto it = script_.Posts.find(Article.PostId); it != script_.Posts.end()) {
      Article.Category = it->second.Category;
      Article.Content = it->second.Content;
      Article.Tags = it->second.Tags;
    }
    return Article;
  }

protected:
  std::vector<TSourceCategory> ReadCategoryList() override { return script_.Categories; }

private:
  // A reference, not a copy: hooks set after MakeJob must reach the source, and PagesAsked must be
  // visible to the test.
  BlogScript& script_;
};

constexpr double Jan1st2008At9 = 39448.375;  // 2008-01-01 09:00 local, 1199145600 after the 9-hour shift

// A blog of `Count` posts over pages of `PerPage`; post k (1-based, list order) has id "k".
BlogScript MakeBlog(int Count, int PerPage) {
  BlogScript script;
  // The names carry markup and an entity on purpose, so the runs also show how they are tidied:
  // the expected file has "일기 (3)" without its tags and "여행" without the trailing &nbsp;.
  script.Categories = {{"<b>일기</b> (3)", "11"}, {"여행&nbsp;", "12"}};
  for (int k = 1; k <= Count; ++k) {
    // Opens a page before its first post: with PerPage 10 that is at k = 1, 11, 21. A Count of 0
    // leaves no page at all, so page 1 is already empty.
    if ((k - 1) % PerPage == 0) script.Pages.emplace_back();
    TSourcePost listed;
    listed.Title = "글 " + std::to_string(k);
    listed.PostId = std::to_string(k);
    // One day later for each k, so a post's timestamp tells which post it is. The written order
    // follows the place in the list, not this date.
    listed.PostDate = KoreaDayCountTime(Jan1st2008At9 + k);
    script.Pages.back().push_back(listed);
    // Holds just what ReadPost copies over the listed post; its other fields are never used.
    TSourcePost post;
    post.Category = "일기";
    post.Content = "<b>본문 " + std::to_string(k) + "</b>";
    script.Posts[listed.PostId] = post;
  }
  return script;
}

// The settings line of a scripted run: not migrational, no title or description unless given.
std::string Header(const char* AddToTargetBlog = "False", const char* Title = "", const char* Description = "") {
  return test::BackupHeader(AddToTargetBlog, Title, Description);
}

// Priority is the category's place in the blog's own list, counted from 1.
std::string CategoryLine(const std::string& Name, int Priority) {
  return "<category><name>" + Name + "</name><priority>" + std::to_string(Priority) + "</priority></category>\r\n";
}

// What MakeBlog's two raw category names must become: tags and the trailing &nbsp; gone,
// parentheses as character references.
std::string DefaultCategories() { return CategoryLine("일기 &#40;3&#41;", 1) + CategoryLine("여행", 2); }

// Post k of MakeBlog written with running number id.
std::string PostLines(int K, int Id, const std::string& Tags = "") {
  // Must match MakeBlog's dates: K = 1 is 1199145600 + 86400 = 1199232000. All three dates of a
  // post carry this one value.
  const std::string stamp = std::to_string(1199145600 + K * 86400);
  return R"(<post slogan="글 )" + std::to_string(K) + R"(" format="1.1" ><author domain="tistory" >48261</author><id>)" +
         std::to_string(Id) + "</id><visibility>public</visibility><title>글 " + std::to_string(K) +
         "</title><content>&lt;b&gt;본문 " + std::to_string(K) +
         "&lt;/b&gt;</content><location>/</location><password></password><acceptComment>1</acceptComment>"
         "<acceptTrackback>1</acceptTrackback><published>" +
         stamp + "</published><created>" + stamp + "</created><modified>" + stamp +
         "</modified><category>일기</category>" + Tags + "\r\n</post>\r\n";
}

// Each test gets a new fixture, but the cases of a loop inside one test share its home and target.
// A backup left by one case is still there for the next, and loops that compare whole line lists
// therefore bring a RecordingTarget of their own.
class JobTest : public ::testing::Test {
protected:
  // A job over the scripted blog; Adjust changes its parameters, Lines takes its lines instead of `target`.
  std::shared_ptr<TBackupJob> MakeJob(BlogScript& Script, const std::function<void(TJobParameters&)>& Adjust = {},
                                    test::RecordingTarget* Lines = nullptr) {
    TJobParameters parameters;
    parameters.SiteId = 0;
    parameters.BlogId = "myblog";
    // Ignores the site number it is given, so the scripted blog is served whatever SiteId is. It
    // captures the caller's script by reference.
    parameters.SourceFactory = [&Script](uint8_t) { return std::make_unique<ScriptedSource>(Script); };
    parameters.CheckBackup = false;  // the check's own lines are looked at in a test of their own
    parameters.DeleteFileOnCancel = [] { return true; };
    // Runs after the defaults are set, so a test can override each of them, and before the
    // parameters are moved into the job.
    if (Adjust) Adjust(parameters);
    return TBackupJob::Create(std::move(parameters), Lines != nullptr ? Lines : &target);
  }

  // Nothing of the job may run before Resume: tests put their hooks into the script between
  // MakeJob and Run. Results are read after WaitFor, when the run can no longer change them.
  void Run(TBackupJob& Job) {
    Job.Resume();
    Job.WaitFor();
  }

  // The default place and name for SiteId 0 and BlogId "myblog". A test that sets OutputPath or
  // another BlogId has to build its own path.
  std::string BackupPath() const { return home.Str() + "webroot/blog/네이버블로그_myblog.xml"; }
  std::string BackupBytes() const { return LoadFileBytes(BackupPath()); }

  // Checks the file and returns its bytes.
  std::string ParsedBackup() const {
    const std::string bytes = BackupBytes();
    const auto xml = test::ParseXml(bytes);
    // A failed parse marks the test as failed but doesn't stop it, so the bytes are still returned
    // and the caller's comparison shows what differs.
    EXPECT_TRUE(xml.Ok) << xml.Error;
    return bytes;
  }

  test::TestHome home;
  test::RecordingTarget target;
};

// The post lines after discovery for posts written in order, with the file sizes they leave.
std::vector<JobLine> PostLoopLines(const std::string& Start, const std::vector<std::pair<int, int>>& Written, int Total,
                                   std::string& File) {
  std::vector<JobLine> lines;
  // File is an output that grows post by post, because each status line reports the size reached
  // right after its post. It is left without the footer, which callers add themselves.
  File = Start;
  for (const auto& [k, id] : Written) {
    File += PostLines(k, id);
    lines.push_back({TJobLine::Log, "[일기] \"글 " + std::to_string(k) + "\" 완료하였습니다."});
    // The count is the running number, not K: {5, 1} with Total 5 gives the log of "글 5" followed
    // by "1/5".
    lines.push_back({TJobLine::Status, std::to_string(id) + "/" + std::to_string(Total) + " 글을 진행하였습니다. [백업파일사이즈:" +
                                        FormatThousands(static_cast<int64_t>(File.size())) + " byte]"});
  }
  return lines;
}

void Append(std::vector<JobLine>& Lines, const std::vector<JobLine>& More) { Lines.insert(Lines.end(), More.begin(), More.end()); }

// Counts in the order of the line: posts found, posts written, posts without content, list pages
// lost, pictures put in, pictures lost. The last four default to 0, as the scripted blogs have no
// pictures and lose no pages.
JobLine SummaryLine(int Found, int Written, int WithoutContent = 0, int PagesLost = 0, int Pictures = 0,
                    int PicturesLost = 0) {
  return {TJobLine::Log, "찾은 글 " + std::to_string(Found) + "개, 백업한 글 " + std::to_string(Written) +
                          "개, 내용 없는 글 " + std::to_string(WithoutContent) + "개, 받지 못한 페이지 " +
                          std::to_string(PagesLost) + "개, 넣은 그림 " + std::to_string(Pictures) +
                          "개, 받지 못한 그림 " + std::to_string(PicturesLost) + "개"};
}

// The status after the footer: the last post's count with the whole file's size.
JobLine FinalStatusLine(int Done, int Total, const std::string& File) {
  return {TJobLine::Status, std::to_string(Done) + "/" + std::to_string(Total) + " 글을 진행하였습니다. [백업파일사이즈:" +
                             FormatThousands(static_cast<int64_t>(File.size())) + " byte]"};
}

JobLine SizeLine(const std::string& File) {
  // Takes the file without its footer: the 9 bytes added are "</blog>" (7) and the line end (2).
  // With the footer already in File the size would be 9 too large, unlike FinalStatusLine, which
  // wants the whole file.
  return {TJobLine::Log, "네이버블로그_myblog.xml " + FormatThousands(static_cast<int64_t>(File.size() + 9)) + " byte"};
}

TEST_F(JobTest, WithoutLimitEveryFoundPostIsWrittenLastFoundFirst) {
  auto script = MakeBlog(13, 10);
  auto job = MakeJob(script);
  Run(*job);

  // One status per list page asked, so 13 appears twice: page 2 brings the count to 13, and the
  // empty page 3 reports it again before discovery ends.
  std::vector<JobLine> expected = {{TJobLine::Status, "10 개의 글을 찾았습니다."},
                                   {TJobLine::Status, "13 개의 글을 찾았습니다."},
                                   {TJobLine::Status, "13 개의 글을 찾았습니다."}};
  std::vector<std::pair<int, int>> written;
  // Running numbers go up while list positions go down: id 1 is post 13 and id 13 is post 1.
  for (int id = 1; id <= 13; ++id) written.push_back({14 - id, id});
  std::string file;
  Append(expected, PostLoopLines(Header() + DefaultCategories(), written, 13, file));
  // The footer is added just for this call, since SizeLine on the next line still needs the file
  // without it.
  expected.push_back(FinalStatusLine(13, 13, file + "</blog>\r\n"));
  expected.push_back(SizeLine(file));
  expected.push_back(SummaryLine(13, 13));
  file += "</blog>\r\n";

  EXPECT_EQ(ParsedBackup(), file);
  EXPECT_EQ(target.Lines(), expected);
  EXPECT_EQ(script.PagesAsked, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(job->Outcome(), TJobOutcome::Completed);
  EXPECT_EQ(job->PostsWritten(), 13);
}

// One limit and what it must do to both phases. DiscoveryStopped and LoopStopped say whether each
// phase reports that it ended because of the maximum.
struct LimitCase {
  int Posts;
  int PerPage;
  int MaxCount;
  std::vector<int> PagesAsked;
  bool DiscoveryStopped;
  std::vector<int> WrittenK;  // list positions written, in order (1 is the newest)
  bool LoopStopped;
};

// The newest posts up to the maximum, written oldest first.
TEST_F(JobTest, MaximumCountStopsDiscoveryAndThePostLoop) {
  // The limit has to be passed, not just reached, to stop discovery. With 30 posts and a maximum
  // of 10, page 1 gives 10, which isn't over, so page 2 is asked and 20 stops it; the loop then
  // writes posts 10 to 1. With 13 of 13 the list runs to its empty page and neither message
  // appears. A maximum of -3 acts as no limit.
  const LimitCase cases[] = {
      {10, 10, 5, {1}, true, {5, 4, 3, 2, 1}, true},
      {13, 10, 13, {1, 2, 3}, false, {13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, false},
      {30, 10, 10, {1, 2}, true, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, true},
      {4, 10, -3, {1, 2}, false, {4, 3, 2, 1}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("MaxCount " + std::to_string(c.MaxCount) + " of " + std::to_string(c.Posts));
    test::RecordingTarget lines;
    auto script = MakeBlog(c.Posts, c.PerPage);
    auto job = MakeJob(script, [&](TJobParameters& P) { P.MaxCount = c.MaxCount; }, &lines);
    Run(*job);

    EXPECT_EQ(script.PagesAsked, c.PagesAsked);
    const auto logs = lines.Texts(TJobLine::Log);
    const auto has = [&](const char* text) { return std::find(logs.begin(), logs.end(), text) != logs.end(); };
    EXPECT_EQ(has("최대받을갯수를 넘어 찾는 것을 중지했습니다."), c.DiscoveryStopped);
    EXPECT_EQ(has("최대받을갯수를 넘어 완료했습니다."), c.LoopStopped);

    std::string expected = Header() + DefaultCategories();
    // Running numbers start at 1 for the first post written, whatever its list position: with a
    // maximum of 5, post 5 gets id 1.
    for (size_t i = 0; i < c.WrittenK.size(); ++i) expected += PostLines(c.WrittenK[i], static_cast<int>(i + 1));
    expected += "</blog>\r\n";
    EXPECT_EQ(ParsedBackup(), expected);
    EXPECT_EQ(job->Outcome(), TJobOutcome::Completed);
  }
}

TEST_F(JobTest, PostWithoutContentLeavesAGapInTheIds) {
  auto script = MakeBlog(3, 10);
  // Post 2 is the second of three in writing order, so it is the one that uses up id 2 without
  // leaving a post.
  script.Posts["2"].Content.clear();
  auto job = MakeJob(script);
  Run(*job);

  EXPECT_EQ(ParsedBackup(), Header() + DefaultCategories() + PostLines(3, 1) + PostLines(1, 3) + "</blog>\r\n");
  EXPECT_EQ(target.Texts(TJobLine::Problem), (std::vector<std::string>{"[일기] \"글 2\" 내용이 없습니다."}));
  const auto statuses = target.Texts(TJobLine::Status);
  // Two from discovery (page 1 and the empty page 2), one for each of the three posts and one
  // after the footer. Asserted, not just expected, because the indexes below depend on it.
  ASSERT_EQ(statuses.size(), 6u);
  // Index 3 is the second post's status: the empty post still moves the count on to 2/3.
  EXPECT_EQ(statuses[3].substr(0, statuses[3].find(' ')), "2/3");
  EXPECT_EQ(statuses[5], FinalStatusLine(3, 3, BackupBytes()).Text);
}

TEST_F(JobTest, CancelDuringDiscoveryEndsItAtTheNextListPageAndMakesNoFileWithoutAPost) {
  for (const bool deleteOnCancel : {true, false}) {
    SCOPED_TRACE(deleteOnCancel ? "delete on cancel" : "keep on cancel");
    test::RecordingTarget lines;
    auto script = MakeBlog(13, 10);
    auto job = MakeJob(script, [&](TJobParameters& P) { P.DeleteFileOnCancel = [=] { return deleteOnCancel; }; }, &lines);
    // Set after the job exists, as the hook needs it. The request comes while page 1 is being
    // read, so that page's 10 posts are still counted, but page 2 is never asked.
    script.OnPage = [&job](int Page) {
      if (Page == 1) job->Terminate();
    };
    Run(*job);

    EXPECT_EQ(script.PagesAsked, (std::vector<int>{1}));
    // A file of no post would replace a good backup with nothing, kept or not.
    EXPECT_FALSE(std::filesystem::exists(BackupPath()));
    EXPECT_FALSE(job->BackupWritten());
    const std::vector<JobLine> expected = {{TJobLine::Status, "10 개의 글을 찾았습니다."},
                                           {TJobLine::Problem, "취소되었습니다."},
                                           SummaryLine(10, 0)};
    EXPECT_EQ(lines.Lines(), expected);
    EXPECT_EQ(job->Outcome(), TJobOutcome::Cancelled);
  }
}

// Posts are written from the last found, so post 5 gets id 1 and is complete before the cancel
// arrives with post 4.
TEST_F(JobTest, CancelDuringThePostLoopEndsItAtTheNextPost) {
  for (const bool deleteOnCancel : {true, false}) {
    SCOPED_TRACE(deleteOnCancel ? "delete on cancel" : "keep on cancel");
    test::RecordingTarget lines;
    auto script = MakeBlog(5, 10);
    auto job = MakeJob(script, [&](TJobParameters& P) { P.DeleteFileOnCancel = [=] { return deleteOnCancel; }; }, &lines);
    // Asked while post 4 (the second written) loads: its picture step sees the request
    // first, so nothing of it is written (nor said to be done), but the rest of its turn still runs.
    script.OnArticle = [&job](const std::string& PostId) {
      if (PostId == "4") job->Terminate();
    };
    Run(*job);

    std::string file;
    std::vector<JobLine> expected = {{TJobLine::Status, "5 개의 글을 찾았습니다."}, {TJobLine::Status, "5 개의 글을 찾았습니다."}};
    Append(expected, PostLoopLines(Header() + DefaultCategories(), {{5, 1}}, 5, file));
    // The cancelled post still gets its status, with the count at 2 but the file size unchanged
    // from post 5.
    expected.push_back({TJobLine::Status, "2/5 글을 진행하였습니다. [백업파일사이즈:" + FormatThousands(static_cast<int64_t>(file.size())) + " byte]"});
    file += "</blog>\r\n";
    // The footer is written even after a cancel, so a kept file is still well-formed XML. The
    // count stays 2 while the summary below says 1 post written.
    expected.push_back(FinalStatusLine(2, 5, file));
    expected.push_back({TJobLine::Problem, "취소되었습니다."});
    if (deleteOnCancel) {
      EXPECT_FALSE(std::filesystem::exists(BackupPath()));
    } else {
      EXPECT_EQ(ParsedBackup(), file);
      // Built by hand because the file already includes the footer here, and SizeLine would add
      // its 9 bytes again.
      expected.push_back({TJobLine::Log, "네이버블로그_myblog.xml " + FormatThousands(static_cast<int64_t>(file.size())) + " byte"});
    }
    expected.push_back(SummaryLine(5, 1));
    EXPECT_EQ(lines.Lines(), expected);
  }
}

TEST_F(JobTest, AListPageOfOnlyKnownPostsEndsDiscoveryAndIsNotWrittenAgain) {
  // Written counts the post elements in the file, so a post listed twice and written twice counts
  // as 2.
  struct Case {
    const char* Label;
    std::vector<std::vector<int>> Pages;  // post k of MakeBlog on each list page
    std::vector<int> PagesAsked;
    bool Ended;
    size_t Written;
  };
  // A page ends discovery when all its posts were seen on earlier pages, and its posts are then
  // left out: pages {1,2}, {3,4}, {3,4} give 4 posts and page 4 is never asked. A page with one
  // new post is taken whole, so {1,2}, {2,3} writes post 2 twice. Two equal posts on one new page,
  // {1,1}, are both written as well.
  const std::vector<Case> cases = {
      {"last page repeated", {{1, 2}, {3, 4}, {3, 4}, {3, 4}}, {1, 2, 3}, true, 4},
      {"a known post beside a new one", {{1, 2}, {2, 3}}, {1, 2, 3}, false, 4},
      {"the same post twice on a new page", {{1, 1}}, {1, 2}, false, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    test::RecordingTarget lines;
    auto script = MakeBlog(4, 10);
    // A copy, taken before the pages are cleared below. With 4 posts and 10 per page they all
    // stand on the first page, post k at index k - 1.
    const auto all = script.Pages.front();
    script.Pages.clear();
    for (const auto& page : c.Pages) {
      script.Pages.emplace_back();
      for (const int k : page) script.Pages.back().push_back(all[static_cast<size_t>(k - 1)]);
    }
    auto job = MakeJob(script, {}, &lines);
    Run(*job);
    EXPECT_EQ(script.PagesAsked, c.PagesAsked);
    const auto logs = lines.Texts(TJobLine::Log);
    // Names page 3 because the first case is the one that ends this way, and its repeat comes on
    // page 3.
    const std::string ended = "목록 3쪽에 새 글이 없어 찾는 것을 마쳤습니다.";
    EXPECT_EQ(std::find(logs.begin(), logs.end(), ended) != logs.end(), c.Ended);
    const auto xml = test::ParseXml(ParsedBackup());
    EXPECT_EQ(test::ElementTexts(xml, "post").size(), c.Written);
    EXPECT_EQ(job->Outcome(), TJobOutcome::Completed);
  }
}

// A list that never ends: every page brings one post never seen before.
class EndlessList : public TBlogSource {
public:
  explicit EndlessList(TBackupJob& Job) : job_(Job) {}
  std::vector<TSourcePost> ReadListPage(int32_t PageNo) override {
    TSourcePost article;
    // The page number serves as the post id, so no page ever repeats a known post and the rule for
    // repeated pages can't end the list.
    article.PostId = std::to_string(PageNo);
    return {article};
  }
  // No need to write them all: the stop request ends the run at the first post.
  TSourcePost ReadPost(TSourcePost Listed) override {
    job_.Terminate();
    return Listed;
  }

private:
  TBackupJob& job_;
};

TEST_F(JobTest, DiscoveryEndsAfterOneHundredThousandListPages) {
  BlogScript unused;
  test::RecordingTarget lines;
  // Declared apart from its assignment because the factory captures it by reference and hands *job
  // to the source. The factory must therefore not be called until MakeJob has returned; it is
  // called during Run.
  std::shared_ptr<TBackupJob> job;
  job = MakeJob(
      unused, [&job](TJobParameters& P) { P.SourceFactory = [&job](uint8_t) { return std::make_unique<EndlessList>(*job); }; },
      &lines);
  Run(*job);
  const auto logs = lines.Texts(TJobLine::Log);
  EXPECT_NE(std::find(logs.begin(), logs.end(), "목록이 100,000쪽을 넘어 찾는 것을 중지했습니다."), logs.end());
  const auto statuses = lines.Texts(TJobLine::Status);
  // Each page adds one post, so the count equals the pages read: 100000 must be reported, and
  // 100001 would mean one page too many.
  EXPECT_NE(std::find(statuses.begin(), statuses.end(), "100000 개의 글을 찾았습니다."), statuses.end());
  EXPECT_EQ(std::find(statuses.begin(), statuses.end(), "100001 개의 글을 찾았습니다."), statuses.end());
  EXPECT_EQ(job->PostsFound(), 100000);
}

TEST_F(JobTest, CategoryFilterWritesOnlyTheMatchingCategoryWithItsPlaceInTheList) {
  // The filter is matched against the tidied name, so "여행" finds "여행&nbsp;" and "일기 (3)" finds the
  // name with tags. It must match exactly: "여행 " with a trailing space finds nothing. "여행" keeps
  // priority 2 although it is the only category written.
  const std::pair<const char*, std::string> cases[] = {
      {"여행", CategoryLine("여행", 2)},
      {"일기 (3)", CategoryLine("일기 &#40;3&#41;", 1)},
      {"여행 ", ""},
      {"없는 분류", ""},
  };
  for (const auto& [filter, categories] : cases) {
    SCOPED_TRACE(filter);
    auto script = MakeBlog(1, 10);
    auto job = MakeJob(script, [&](TJobParameters& P) { P.CategoryFilter = filter; });
    Run(*job);
    // The scripted source returns its post whatever the filter says, so the post is the same in
    // each case and just the category lines differ.
    EXPECT_EQ(ParsedBackup(), Header() + categories + PostLines(1, 1) + "</blog>\r\n");
  }
}

// A file without a post would replace a good backup with nothing.
TEST_F(JobTest, RunThatFindsNoPostMakesNoFileKeepsTheOldBackupAndSaysWhy) {
  struct Case {
    const char* Label;
    std::string Filter;
    std::vector<TSourceCategory> Categories;
    std::vector<std::string> Problems;
  };
  // The problem lines depend on why nothing was found: no filter, a filter that names no category,
  // a blog with no categories, or a category that exists but has no posts. For an unknown category
  // the existing names are listed in their tidied form, "요리 레시피, 여행".
  const std::vector<Case> cases = {
      {"no post at all", "", {{"일기", "11"}},
       {"찾은 글이 없어 백업파일을 만들지 않았습니다. 블로그에 공개된 글이 없거나 블로그 아이디가 틀렸습니다: myblog"}},
      {"a category that is not there", "요리", {{"<b>요리 레시피</b>", "11"}, {"여행&nbsp;", "12"}},
       {"분류를 찾지 못했습니다: 요리", "이 블로그의 분류: 요리 레시피, 여행 (백업파일을 만들지 않았습니다.)"}},
      {"a blog without categories", "요리", {},
       {"분류를 찾지 못했습니다: 요리", "이 블로그에는 분류가 없습니다. 백업파일을 만들지 않았습니다."}},
      {"a category without posts", "여행", {{"일기", "11"}, {"여행", "12"}},
       {"분류에 공개된 글이 없어 백업파일을 만들지 않았습니다: 여행"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    test::RecordingTarget lines;
    // Written anew for each case, so each run has an old backup it could harm.
    SaveBytesToFile(BackupPath(), "the backup from before");
    auto script = MakeBlog(0, 10);
    script.Categories = c.Categories;
    auto job = MakeJob(script, [&](TJobParameters& P) { P.CategoryFilter = c.Filter; }, &lines);
    Run(*job);
    EXPECT_EQ(BackupBytes(), "the backup from before");
    // Counts the folder's entries, which must be the old backup alone: no working file, lock or
    // redirect list may stay behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.Path() / "webroot" / "blog"),
                            std::filesystem::directory_iterator()),
              1);
    EXPECT_EQ(lines.Texts(TJobLine::Problem), c.Problems);
    EXPECT_EQ(lines.Lines().back(), SummaryLine(0, 0));
    EXPECT_EQ(job->Outcome(), TJobOutcome::Failed);
    EXPECT_FALSE(job->BackupWritten());
  }
}

TEST_F(JobTest, ASecondRunOfTheSameBackupIsRefusedBeforeItReadsTheBlog) {
  SaveBytesToFile(BackupPath(), "the backup from before");
  // Plays the other run. It must stay in scope until the job has ended, or the job would find the
  // name free.
  const TBackupLock running(BackupPath());
  ASSERT_TRUE(running.Held());
  auto script = MakeBlog(3, 10);
  auto job = MakeJob(script);
  Run(*job);
  // The lock is taken before the first list page, so a refused run costs the site no page
  // requests.
  EXPECT_TRUE(script.PagesAsked.empty());
  EXPECT_EQ(BackupBytes(), "the backup from before");
  EXPECT_EQ(target.Texts(TJobLine::Problem),
            std::vector<std::string>{"같은 백업파일을 다른 작업이 만들고 있습니다: " + BackupPath() +
                                     " (그 작업이 끝난 뒤에 다시 하거나 다른 저장 위치를 고르세요)"});
  EXPECT_EQ(job->Outcome(), TJobOutcome::Failed);
  EXPECT_FALSE(job->BackupWritten());
}

TEST_F(JobTest, TheLockIsGoneWhenTheRunHasEnded) {
  // One run that completes and one that fails for want of posts; the lock has to be released on
  // both ways out.
  for (const int posts : {2, 0}) {
    SCOPED_TRACE(posts);
    auto script = MakeBlog(posts, 10);
    auto job = MakeJob(script);
    Run(*job);
    EXPECT_FALSE(std::filesystem::exists(TBackupLock::LockFileName(BackupPath())));
    // Taking the lock again shows more than the missing file does. The temporary gives it up at
    // the end of the statement, so the next case can start.
    EXPECT_TRUE(TBackupLock(BackupPath()).Held());
  }
}

TEST_F(JobTest, OutputPathNamesTheFileOrTheFolderThatHoldsIt) {
  const std::filesystem::path folder = home.Path() / "elsewhere";
  std::filesystem::create_directories(folder);
  // A backup at the usual place, which must stay untouched when OutputPath points elsewhere.
  SaveBytesToFile(BackupPath(), "the usual backup");
  // A path to a file is used as given. A path to an existing folder gets the default file name
  // added, which is why the folder is created first.
  const std::pair<std::string, std::string> cases[] = {
      {(folder / "mine.xml").string(), (folder / "mine.xml").string()},
      {folder.string(), (folder / "네이버블로그_myblog.xml").string()},
  };
  for (const auto& [given, written] : cases) {
    SCOPED_TRACE(given);
    auto script = MakeBlog(2, 10);
    auto job = MakeJob(script, [&](TJobParameters& P) { P.OutputPath = given; });
    Run(*job);
    EXPECT_EQ(job->BackupPath(), written);
    EXPECT_EQ(LoadFileBytes(written), Header() + DefaultCategories() + PostLines(2, 1) + PostLines(1, 2) + "</blog>\r\n");
    EXPECT_EQ(BackupBytes(), "the usual backup");
  }
}

TEST_F(JobTest, ReplacingABackupOfMorePostsIsAskedAndNoKeepsIt) {
  struct Case {
    const char* Label;
    int Posts;
    bool Answer;
    bool Asked;
    bool Replaced;
  };
  // The question comes just when the new backup has fewer posts: 2 against 5 asks, 5 and 6 don't.
  // Those two cases answer no and are replaced all the same, which shows the answer wasn't used.
  // The case with 6 posts stands last, so the 5-post first run never meets a larger backup.
  const Case cases[] = {
      {"fewer posts, yes", 2, true, true, true},
      {"fewer posts, no", 2, false, true, false},
      {"as many posts", 5, false, false, true},
      {"more posts", 6, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    auto full = MakeBlog(5, 10);
    auto first = MakeJob(full);
    Run(*first);
    const std::string before = BackupBytes();

    test::RecordingTarget lines;
    std::vector<std::tuple<int, int, std::string>> asked;
    auto script = MakeBlog(c.Posts, 10);
    auto job = MakeJob(script, [&](TJobParameters& P) {
      P.BlogTitle = "second run";  // tells the files apart when they hold the same posts
      P.ReplaceLargerBackup = [&](int Previous, int Now, const std::string& Path) {
        asked.emplace_back(Previous, Now, Path);
        return c.Answer;
      };
    }, &lines);
    Run(*job);
    if (c.Asked)
      EXPECT_EQ(asked, (std::vector<std::tuple<int, int, std::string>>{{5, c.Posts, BackupPath()}}));
    else
      EXPECT_TRUE(asked.empty());
    // Equal bytes mean the old file was kept. This works for 5 posts against 5 just because the
    // second run's title makes its file different.
    EXPECT_EQ(BackupBytes() == before, !c.Replaced);
    EXPECT_EQ(job->BackupWritten(), c.Replaced);
    // Called for its XML check alone: whichever backup won must be whole.
    ParsedBackup();
    if (!c.Replaced) {
      EXPECT_EQ(lines.Texts(TJobLine::Problem),
                std::vector<std::string>{"이미 있는 백업파일을 그대로 두고 이번 백업은 버렸습니다: " + BackupPath()});
      // The first run's backup and its redirect list, nothing of the second.
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.Path() / "webroot" / "blog"),
                              std::filesystem::directory_iterator()),
                2);
      EXPECT_TRUE(std::filesystem::is_regular_file(RedirectListPath(BackupPath())));
    }
  }
}

TEST_F(JobTest, DeadRunsWorkingFilesOfEveryBlogAreRemovedAtTheStart) {
  const std::string folder = home.Str() + "webroot/blog/";
  // Working files are named after their backup, followed by the process number, a dash, another
  // number and ".part". The process number decides whether the file may go.
  const std::string dead = folder + "네이버블로그_other.xml.999999999-1.part";  // no such process
  // Uses this test's own process number, so its owner is alive and the file must be left alone.
  const std::string living = folder + "네이버블로그_other.xml." + std::to_string(::getpid()) + "-77.part";
  const std::string notOurs = folder + "notes.part";
  const std::string backup = folder + "다음블로그_third.xml";
  for (const auto& path : {dead, living, notOurs, backup}) SaveBytesToFile(path, "x");
  // The job backs up "myblog", yet the dead file of "other" has to go too: the clean-up covers the
  // folder, not just the job's own name.
  auto script = MakeBlog(1, 10);
  auto job = MakeJob(script);
  Run(*job);
  EXPECT_EQ(job->Outcome(), TJobOutcome::Completed);
  EXPECT_FALSE(std::filesystem::exists(dead));
  for (const auto& path : {living, notOurs, backup}) EXPECT_TRUE(std::filesystem::exists(path)) << path;
}

TEST_F(JobTest, ACheckThatFindsALossMakesTheRunCompleteWithLosses) {
  const struct {
    const char* Label;
    std::string Content;
    TJobOutcome Outcome;
  } cases[] = {
      {"a whole file", "<b>본문</b>", TJobOutcome::Completed},
      {"a marker naming no attachment", "글 [##_1C|abc.jpg|width=\"1\"|_##]", TJobOutcome::CompletedWithLosses},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    test::RecordingTarget lines;
    auto script = MakeBlog(2, 10);
    script.Categories = {{"일기", "11"}};  // as the posts name it, so that only the content decides
    // Post 2 gets the content under test; the other post stays whole. The marker names abc.jpg,
    // which the post doesn't attach, so importing the file would lose it.
    script.Posts["2"].Content = c.Content;
    // MakeJob turns the check off, so it has to be turned on again here.
    auto job = MakeJob(script, [](TJobParameters& P) { P.CheckBackup = true; }, &lines);
    Run(*job);
    EXPECT_EQ(job->Outcome(), c.Outcome);
    const auto problems = lines.Texts(TJobLine::Problem);
    const auto logs = lines.Texts(TJobLine::Log);
    ASSERT_FALSE(logs.empty());
    if (c.Outcome == TJobOutcome::Completed) {
      EXPECT_TRUE(problems.empty());
      EXPECT_EQ(logs.back(), SummaryLine(2, 2).Text);
    } else {
      EXPECT_EQ(problems, std::vector<std::string>{"백업파일을 가져오면 잃는 것이 있어 일부를 잃은 채 완료했습니다."});
      // Both posts still count as written; the loss shows in the outcome, the problem line and
      // this addition to the summary.
      EXPECT_EQ(logs.back(), SummaryLine(2, 2).Text + ", 검사에서 찾은 문제 1건");
    }
  }
}

TEST_F(JobTest, ErrorInTheMiddleEndsTheRunSaysWhyAndLeavesTheOldBackup) {
  SaveBytesToFile(BackupPath(), "the backup from before");
  auto script = MakeBlog(3, 10);
  // Post 3 is written first with id 1, then post 2 fails. That is why the summary below says 3
  // found and 1 written.
  script.ThrowAtPost = "2";
  auto job = MakeJob(script);
  Run(*job);

  // The half-written file is given up; the one from before stays as it was.
  EXPECT_EQ(BackupBytes(), "the backup from before");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.Path() / "webroot" / "blog"),
                          std::filesystem::directory_iterator()),
            1);
  const auto lines = target.Lines();
  ASSERT_GE(lines.size(), 2u);
  // The error comes just before the summary, which closes the run even when it fails.
  EXPECT_EQ(lines[lines.size() - 2], (JobLine{TJobLine::Problem, "오류로 백업을 중단했습니다: 사이트 응답을 읽을 수 없습니다"}));
  EXPECT_EQ(lines.back(), SummaryLine(3, 1));
  EXPECT_EQ(job->Outcome(), TJobOutcome::Failed);
}

TEST_F(JobTest, UnwritableFolderFailsWithAProblemLine) {
  auto script = MakeBlog(1, 10);
  // Removed before the run, so the job has no folder to write its backup in.
  std::filesystem::remove_all(home.Path() / "webroot");
  auto job = MakeJob(script);
  Run(*job);
  const auto problems = target.Texts(TJobLine::Problem);
  ASSERT_EQ(problems.size(), 1u);
  // Compares the start alone, since the rest of the text comes from the failure itself.
  EXPECT_EQ(problems[0].rfind("오류로 백업을 중단했습니다: ", 0), 0u) << problems[0];
  EXPECT_EQ(job->Outcome(), TJobOutcome::Failed);
}

TEST_F(JobTest, SourceThatCannotBeCreatedFailsWithAProblemLine) {
  TJobParameters parameters;
  parameters.BlogId = "myblog";
  // The return type is spelled out because a lambda that only throws would be deduced as returning
  // void and wouldn't fit the factory's type.
  parameters.SourceFactory = [](uint8_t) -> std::unique_ptr<TBlogSource> { throw std::runtime_error("HTTP 연결 준비 실패"); };
  auto job = TBackupJob::Create(std::move(parameters), &target);
  Run(*job);
  // The whole output: the error comes before any list page, so there is no discovery status, and
  // the summary still follows with zeros.
  EXPECT_EQ(target.Lines(), (std::vector<JobLine>{{TJobLine::Problem, "오류로 백업을 중단했습니다: HTTP 연결 준비 실패"},
                                                  SummaryLine(0, 0)}));
  EXPECT_EQ(job->Outcome(), TJobOutcome::Failed);
}

TEST_F(JobTest, UnknownSiteEndsWithoutFileOrMessage) {
  TJobParameters parameters;
  // A site number outside the known ones. Unlike the other failures, this run doesn't even write a
  // summary, and no lock or working file remains in the folder.
  parameters.SiteId = 7;
  parameters.BlogId = "myblog";
  auto job = TBackupJob::Create(std::move(parameters), &target);
  Run(*job);
  EXPECT_TRUE(target.Lines().empty());
  EXPECT_TRUE(std::filesystem::is_empty(home.Path() / "webroot" / "blog"));
}

TEST_F(JobTest, PostLineCarriesEscapedTitleCategoryTagsAndShiftedDate) {
  BlogScript script;
  TSourcePost listed;
  listed.Title = "A&B (1) +-";
  listed.PostId = "7";
  listed.PostDate = KoreaDayCountTime(39448.375);
  script.Pages = {{listed}};
  TSourcePost post;
  post.Category = "<i>분류</i>";
  post.Content = "x < y";
  post.Tags = {"a", "b", "c", "태그"};
  script.Posts["7"] = post;
  auto job = MakeJob(script);
  Run(*job);
  // The title's & ( ) + and - are all escaped, in the slogan as well as the title. The post's
  // category keeps its tags as escaped text, whereas names in the category list lose theirs. Tags
  // follow in the given order. With no categories scripted, the post comes straight after the
  // header. The line ends stand outside the raw string, where \r\n would be taken literally.
  const std::string expected =
      Header() +
      R"(<post slogan="A&amp;B &#40;1&#41; &#43;&#45;" format="1.1" ><author domain="tistory" >48261</author><id>1</id><visibility>public</visibility><title>A&amp;B &#40;1&#41; &#43;&#45;</title><content>x &lt; y</content><location>/</location><password></password><acceptComment>1</acceptComment><acceptTrackback>1</acceptTrackback><published>1199145600</published><created>1199145600</created><modified>1199145600</modified><category>&lt;i&gt;분류&lt;/i&gt;</category><tag>a</tag><tag>b</tag><tag>c</tag><tag>태그</tag>)"
      "\r\n</post>\r\n</blog>\r\n";
  EXPECT_EQ(ParsedBackup(), expected);
}

TEST_F(JobTest, AnEmptyOrBlankTitleIsWrittenAsUntitledSoThePostIsImported) {
  // A title counts as blank when nothing but white space is left after forbidden characters are
  // dropped, so "\x01" becomes untitled. Other titles keep their outer spaces; "&nbsp;" stays as
  // literal text, and "0" must not be taken for empty.
  const std::pair<std::string, std::string> cases[] = {
      {"", "(제목 없음)"}, {"  \t\r\n", "(제목 없음)"}, {"\x01", "(제목 없음)"},
      {" 제목 ", " 제목 "}, {"&nbsp;", "&nbsp;"}, {"0", "0"}};
  for (const auto& [title, written] : cases) {
    SCOPED_TRACE(title);
    auto script = MakeBlog(1, 10);
    script.Pages[0][0].Title = title;
    auto job = MakeJob(script);
    Run(*job);
    const auto xml = test::ParseXml(ParsedBackup());
    ASSERT_TRUE(xml.Ok) << xml.Error;
    // The first title element is the blog's own, empty in the default header; the second belongs
    // to the post.
    EXPECT_EQ(test::ElementTexts(xml, "title"), (std::vector<std::string>{"", written}));
    for (const auto& element : xml.Elements)
      if (element.Name == "post") {
        // The post's first attribute is its slogan, which must get the same replacement as the
        // title.
        EXPECT_EQ(element.Attributes.at(0).second, written);
      }
  }
}

TEST_F(JobTest, DateFixTodayGivesEveryPostTheTimeItIsWrittenMinusNineHours) {
  auto script = MakeBlog(2, 10);
  auto job = MakeJob(script, [](TJobParameters& P) { P.PostDateFixToday = true; });
  // 0.375 of a day is 9 hours. The times taken before and after the run enclose each post's time,
  // so the test doesn't depend on how long the run takes.
  const int32_t before = DateTimeToUnix(NowDateTime() - 0.375);
  Run(*job);
  const int32_t after = DateTimeToUnix(NowDateTime() - 0.375);
  const auto xml = test::ParseXml(ParsedBackup());
  const auto published = test::ElementTexts(xml, "published");
  ASSERT_EQ(published.size(), 2u);
  for (const auto& value : published) {
    EXPECT_GE(std::stoll(value), before);
    EXPECT_LE(std::stoll(value), after);
  }
}

TEST_F(JobTest, ForbiddenCharactersAreDroppedSoTheFileStaysReadable) {
  auto script = MakeBlog(1, 10);
  // The literal is split after the hex escapes because one takes in every hex digit that follows:
  // "\x01b" would be a single escape. U+FFFE and U+FFFF are written as their UTF-8 bytes and must
  // go, while U+FFFD is allowed in XML and stays.
  script.Posts["1"].Content = "a\x01""b\x0B""c\x1F""d\tе\xEF\xBF\xBE""f\xEF\xBF\xBF""g\xEF\xBF\xBD""h\r\n";
  auto job = MakeJob(script);
  Run(*job);
  const auto xml = test::ParseXml(ParsedBackup());
  const auto contents = test::ElementTexts(xml, "content");
  ASSERT_FALSE(contents.empty());
  // Tab survives as well. The final \r\n reads back as \n because an XML parser normalises line
  // ends.
  EXPECT_EQ(contents.back(), "abcd\tеfg\xEF\xBF\xBDh\n");
}

TEST_F(JobTest, BlogIdCannotWriteOutsideTheBackupFolder) {
  auto script = MakeBlog(1, 10);
  // Each separator and each character that file names can't hold everywhere becomes one
  // underscore, so the six after z give "z______". The dots stay: without a separator they no
  // longer lead to a parent folder.
  auto job = MakeJob(script, [](TJobParameters& P) { P.BlogId = "../../x:y*z?\"<>|\\"; });
  Run(*job);
  EXPECT_TRUE(std::filesystem::exists(home.Path() / "webroot/blog/네이버블로그_.._.._x_y_z______.xml"));
  EXPECT_EQ(job->Outcome(), TJobOutcome::Completed);
}

}  // namespace
}  // namespace tavrin
