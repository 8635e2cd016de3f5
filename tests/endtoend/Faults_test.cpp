// tavrin-cli against a Naver stand-in that misbehaves on purpose: every run
// ends with a well-formed backup file or with the one from before intact, the
// problem lines that say what went wrong, and the exit status that tells the
// truth about it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/FileStream.h"
#include "testsites/NaverSite.h"
#include "testsites/PictureFiles.h"
#include "tests/helpers/CliProcess.h"
#include "tests/helpers/Ports.h"
#include "tests/helpers/TestHome.h"
#include "tests/helpers/XmlCheck.h"
#include "formats/RedirectList.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::CliProcess;
using test::CliResult;
using test::Lines;
using testsites::Fault;
using testsites::FaultKind;

constexpr const char* BlogId = "faults";
constexpr int PostCount = 9;
constexpr const char* PicturePath = "/blogfiles1/20080315_1/faults/sea.png";
const std::string Before = "the backup from before";

// A sanitizer's slowness makes a 200 MB page taken whole meaningless; the
// peak memory of such runs is bench_faults' figure.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool LargePagesTakenWhole = false;
#else
constexpr bool LargePagesTakenWhole = true;
#endif

// Nine posts over three list pages; post 5 holds a picture on the site's picture host.
testsites::BlogDescription FaultBlog() {
  using namespace testsites;
  BlogDescription blog;
  blog.BlogId = BlogId;
  blog.PostsPerPage = 3;
  blog.Categories = {{"11", "일기", ""}};
  for (int i = 1; i <= PostCount; ++i) {
    BlogPost post{std::to_string(500 + i), "글 " + std::to_string(i), "11", "2008/03/15", "<p>본문</p>", {}, {}};
    if (i == 5) {
      post.Body = "<p>바다 {{picture 0}}</p>";
      post.Pictures = {{PicturePlace::Site, PicturePath, MakePng(4, 3), PictureAnswer::Always200, ""}};
    }
    blog.Posts.push_back(post);
  }
  return blog;
}

std::string Summary(int Found, int Written, int WithoutContent, int PagesLost, int Pictures, int PicturesLost) {
  return "찾은 글 " + std::to_string(Found) + "개, 백업한 글 " + std::to_string(Written) + "개, 내용 없는 글 " +
         std::to_string(WithoutContent) + "개, 받지 못한 페이지 " + std::to_string(PagesLost) + "개, 넣은 그림 " +
         std::to_string(Pictures) + "개, 받지 못한 그림 " + std::to_string(PicturesLost) + "개";
}

size_t Count(const std::vector<std::string>& Lines, std::string_view Start) {
  return static_cast<size_t>(
      std::count_if(Lines.begin(), Lines.end(), [&](const std::string& Line) { return Line.starts_with(Start); }));
}

bool Has(const std::vector<std::string>& Lines, const std::string& Line) {
  return std::find(Lines.begin(), Lines.end(), Line) != Lines.end();
}

// 200 MB of post 3's page, without the marks of a post.
Fault HugePostPage() {
  return {"PostView.nhn?blogId=faults&logNo=503", FaultKind::Huge, -1, 200, "", int64_t{200} << 20};
}

int MillisecondsSince(std::chrono::steady_clock::time_point Start) {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - Start).count());
}

class FaultTest : public ::testing::Test {
protected:
  FaultTest() : site_(FaultBlog()) {}

  std::vector<std::string> Env(const std::string& Base = {}, const std::vector<std::string>& More = {}) const {
    // Retries keep their pauses short here; a Retry-After still takes what the site asks.
    std::vector<std::string> env{"TAVRIN_HOME=" + home_.Str(),
                                 "TAVRIN_NAVER_BLOG_BASE=" + (Base.empty() ? site_.BaseUrl() : Base),
                                 "TAVRIN_NAVER_IMAGE_MASKS=" + site_.ImageMasks(), "TAVRIN_RETRY_PAUSES_MS=10,30"};
    env.insert(env.end(), More.begin(), More.end());
    return env;
  }
  static std::vector<std::string> Args() { return {"backup", "--site", "naver", "--blog", BlogId}; }
  CliResult Run(const std::string& Base = {}, const std::vector<std::string>& More = {}) const {
    return CliProcess(Args(), Env(Base, More)).Finish();
  }
  // A run against the site with Rule its only fault.
  CliResult RunWithFault(const Fault& Rule, const std::vector<std::string>& More = {}) {
    site_.Faults().Clear();
    site_.Faults().Add(Rule);
    return Run({}, More);
  }
  // The run made no file: it says why in Problems, and the backup from before is untouched.
  void ExpectNoFileMade(const CliResult& Result, const std::vector<std::string>& Problems) const {
    EXPECT_EQ(Result.ExitCode, 1) << Result.Err;
    EXPECT_EQ(Lines(Result.Err), Problems);
    EXPECT_EQ(LoadFileBytes(BackupFile().string()), Before);
    EXPECT_EQ(Others(), 0u);
  }

  fs::path BackupFile() const { return home_.Path() / "webroot" / "blog" / (std::string("네이버블로그_") + BlogId + ".xml"); }
  std::string PostUrl(int I) const {
    return site_.BaseUrl() + "/PostView.nhn?blogId=" + BlogId + "&logNo=" + std::to_string(500 + I);
  }
  std::string ListUrl(int Page) const {
    return site_.BaseUrl() + "/PostListTop.nhn?blogId=" + BlogId +
           "&categoryNo=0&viewdate=&postListTopCurrentPage=" + std::to_string(Page);
  }
  // Files in the backup folder besides the backup itself (working files left behind).
  size_t Others() const {
    size_t others = 0;
    for (const auto& entry : fs::directory_iterator(BackupFile().parent_path()))
      if (entry.path() != BackupFile() && entry.path() != RedirectListPath(BackupFile().string())) ++others;
    return others;
  }
  // Parses the backup file; returns its post titles.
  std::vector<std::string> PostTitles() const {
    const auto xml = test::ParseXml(LoadFileBytes(BackupFile().string()));
    EXPECT_TRUE(xml.Ok) << xml.Error;
    std::vector<std::string> titles;
    for (const auto& element : xml.Elements)
      if (element.Name == "title" && !element.Text.empty()) titles.push_back(element.Text);
    return titles;
  }

  test::TestHome home_;
  testsites::NaverSite site_;
};

// --- the blog cannot be read: no file, the old one stays ---

TEST_F(FaultTest, BlogThatCannotBeReadFailsAndLeavesTheBackupFromBefore) {
  struct Case {
    const char* Label;
    bool Unreachable;
    Fault Main;
    std::string Reason;
  };
  const std::vector<Case> cases = {
      {"site unreachable", true, {}, "(응답 없음: Couldn't connect to server)"},
      {"main page 500", false, {"/NBlogMain.nhn", FaultKind::Status, -1, 500}, "(HTTP 500)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    site_.Faults().Clear();
    if (!c.Unreachable) site_.Faults().Add(c.Main);
    SaveBytesToFile(BackupFile().string(), Before);
    const std::string base = c.Unreachable ? test::UnreachableBaseUrl() : site_.BaseUrl();
    const CliResult result = Run(base);

    const std::string mainUrl = base + "/NBlogMain.nhn?blogId=" + BlogId;
    ExpectNoFileMade(result, {"페이지를 받지 못했습니다: " + mainUrl + " " + c.Reason,
                              "블로그를 읽지 못해 백업파일을 만들지 않았습니다."});
    const auto out = Lines(result.Out);
    EXPECT_EQ(Count(out, "다시 시도합니다 (1/2, 1초 뒤): " + mainUrl), 1u) << result.Out;
    EXPECT_EQ(Count(out, "다시 시도합니다 (2/2, 1초 뒤): " + mainUrl), 1u) << result.Out;
    EXPECT_TRUE(Has(out, Summary(0, 0, 0, 1, 0, 0))) << result.Out;
    EXPECT_EQ(Count(out, "백업파일:"), 0u);
    // Nothing after the main page was asked for.
    if (!c.Unreachable) {
      EXPECT_EQ(site_.Log().Targets("naver").size(), 3u);
    }
  }
}

TEST_F(FaultTest, FirstListPageThatNeverComesMakesNoFile) {
  SaveBytesToFile(BackupFile().string(), Before);
  const CliResult result = RunWithFault({"postListTopCurrentPage=1", FaultKind::Status, -1, 502});
  ExpectNoFileMade(result, {"페이지를 받지 못했습니다: " + ListUrl(1) + " (HTTP 502)",
                            "글 목록을 읽지 못해 백업파일을 만들지 않았습니다."});
}

// --- faults that pass: nothing is lost ---

TEST_F(FaultTest, TransientFaultsAreRetriedAndLoseNothing) {
  struct Case {
    const char* Label;
    Fault Rule;
    std::vector<std::string> Retries;  // the retry lines expected, in order
  };
  const std::vector<Case> cases = {
      {"list page reset once", {"postListTopCurrentPage=2", FaultKind::Reset, 1},
       {"다시 시도합니다 (1/2, 1초 뒤): " + ListUrl(2) + " (응답 없음: Failure when receiving data from the peer)"}},
      {"post page 503 twice", {"logNo=504", FaultKind::Status, 2, 503},
       {"다시 시도합니다 (1/2, 1초 뒤): " + PostUrl(4) + " (HTTP 503)",
        "다시 시도합니다 (2/2, 1초 뒤): " + PostUrl(4) + " (HTTP 503)"}},
      // The stand-in's pauses are 10 ms; the site's Retry-After of one second is what counts.
      {"429 with Retry-After 1", {"logNo=506", FaultKind::Status, 1, 429, "1"},
       {"다시 시도합니다 (1/2, 1초 뒤): " + PostUrl(6) + " (HTTP 429)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    SaveBytesToFile(BackupFile().string(), Before);
    const CliResult result = RunWithFault(c.Rule);

    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Err, "");
    std::vector<std::string> retries;
    for (const auto& line : Lines(result.Out))
      if (line.starts_with("다시 시도합니다")) retries.push_back(line);
    EXPECT_EQ(retries, c.Retries);
    EXPECT_TRUE(Has(Lines(result.Out), Summary(PostCount, PostCount, 0, 0, 1, 0))) << result.Out;
    // The completed run replaced the backup from before.
    EXPECT_EQ(PostTitles().size(), static_cast<size_t>(PostCount));
    EXPECT_EQ(Others(), 0u);
  }
}

// --- pages that never come: the run completes with losses ---

TEST_F(FaultTest, PostPageThatNeverComesIsALossTheSummaryCounts) {
  struct Case {
    const char* Label;
    Fault Rule;
    std::string Reason;
    size_t Retries;
  };
  const std::vector<Case> cases = {
      {"503 for good", {"PostView.nhn?blogId=faults&logNo=504", FaultKind::Status, -1, 503}, "(HTTP 503)", 2},
      {"404 is not asked again", {"PostView.nhn?blogId=faults&logNo=504", FaultKind::Status, -1, 404}, "(HTTP 404)", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    const CliResult result = RunWithFault(c.Rule);

    EXPECT_EQ(result.ExitCode, 3) << result.Err;
    EXPECT_EQ(Lines(result.Err), (std::vector<std::string>{"페이지를 받지 못했습니다: " + PostUrl(4) + " " + c.Reason,
                                                           "[] \"글 4\" 내용이 없습니다."}));
    const auto out = Lines(result.Out);
    EXPECT_EQ(Count(out, "다시 시도합니다"), c.Retries);
    EXPECT_TRUE(Has(out, Summary(PostCount, PostCount - 1, 1, 1, 1, 0))) << result.Out;
    EXPECT_EQ(PostTitles().size(), static_cast<size_t>(PostCount - 1));
    EXPECT_EQ(site_.Faults().Served(c.Rule.Target), static_cast<int>(c.Retries + 1));
  }
}

// A host that sends a byte now and then is never silent for long; past the
// grace time (shortened here to a second) a page or picture slower than the
// least rate is given up, and the run goes on to its end without it.
TEST_F(FaultTest, TricklingPageOrPictureIsGivenUpAtTheLeastRate) {
  struct Case {
    const char* Label;
    Fault Rule;
    std::vector<std::string> Problems;
    std::string Summary;
    size_t Titles;
    int Tries;  // a page is asked three times, a picture twice
  };
  // A million bytes, one every 100 ms: more than a day at that rate.
  const Fault picture{PicturePath, FaultKind::Trickle, -1, 200, "", 1000000, 100ms};
  const Fault page{"PostView.nhn?blogId=faults&logNo=504", FaultKind::Trickle, -1, 200, "", 1000000, 100ms};
  const std::vector<Case> cases = {
      {"picture", picture, {"[일기] \"글 5\" " + site_.PictureUrl(site_.Blog().Posts[4].Pictures[0]) + " 다운로드 실패."},
       Summary(PostCount, PostCount, 0, 0, 0, 1), PostCount, 2},
      {"post page", page, {"페이지를 받지 못했습니다: " + PostUrl(4) + " (시간 초과)", "[] \"글 4\" 내용이 없습니다."},
       Summary(PostCount, PostCount - 1, 1, 1, 1, 0), PostCount - 1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    fs::remove(BackupFile());
    const CliResult result = RunWithFault(c.Rule, {"TAVRIN_LEAST_RATE_GRACE_SECONDS=1"});

    EXPECT_EQ(result.ExitCode, 3) << result.Err;
    EXPECT_EQ(Lines(result.Err), c.Problems);
    EXPECT_TRUE(Has(Lines(result.Out), c.Summary)) << result.Out;
    EXPECT_EQ(PostTitles().size(), c.Titles);
    EXPECT_EQ(site_.Faults().Served(c.Rule.Target), c.Tries);
    EXPECT_EQ(Others(), 0u);
  }
}

TEST_F(FaultTest, HugeOrEndlessPageIsCutOffAtTheLimit) {
  struct Case {
    const char* Label;
    Fault Rule;
  };
  const std::vector<Case> cases = {
      {"200 MB page", HugePostPage()},
      {"endless page", {"PostView.nhn?blogId=faults&logNo=503", FaultKind::Endless, -1, 200}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    const CliResult result = RunWithFault(c.Rule);

    EXPECT_EQ(result.ExitCode, 3) << result.Err;
    EXPECT_EQ(Lines(result.Err),
              (std::vector<std::string>{"페이지를 받지 못했습니다: " + PostUrl(3) + " (크기 제한 33,554,432 byte 초과)",
                                        "[] \"글 3\" 내용이 없습니다."}));
    // A page over the limit is not asked for again: it would be as large the next time.
    EXPECT_EQ(site_.Faults().Served(c.Rule.Target), 1);
    EXPECT_EQ(PostTitles().size(), static_cast<size_t>(PostCount - 1));
  }
}

TEST_F(FaultTest, ListThatRepeatsItsLastPageEndsDiscoveryOnce) {
  site_.Faults().RepeatLastListPage = true;
  const CliResult result = Run();
  EXPECT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_TRUE(Has(Lines(result.Out), "목록 4쪽에 새 글이 없어 찾는 것을 마쳤습니다.")) << result.Out;
  auto titles = PostTitles();
  EXPECT_EQ(titles.size(), static_cast<size_t>(PostCount));
  std::sort(titles.begin(), titles.end());
  EXPECT_EQ(std::adjacent_find(titles.begin(), titles.end()), titles.end()) << "a post was written twice";
  EXPECT_EQ(site_.Log().Targets("naver").size(), 1u + 4u + 2u * PostCount);
}

TEST_F(FaultTest, LargePageUnderARaisedLimitIsTakenWhole) {
  if (!LargePagesTakenWhole) GTEST_SKIP() << "a 200 MB page taken whole is too slow under a sanitizer";
  const CliResult result = RunWithFault(HugePostPage(), {"TAVRIN_MAX_PAGE_BYTES=" + std::to_string(int64_t{256} << 20)});
  EXPECT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_EQ(Lines(result.Err), std::vector<std::string>{"[] \"글 3\" 내용이 없습니다."});
}

// --- stopping ---

TEST_F(FaultTest, StopSignalsEndARunPromptlyDuringATricklingPicture) {
  struct Case {
    const char* Label;
    int Signal;
  };
  const Case cases[] = {{"Ctrl-C", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}};
  SaveBytesToFile(home_.Str() + "config.ini", "[Config]\r\nc_deletefilecancel=0\r\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    site_.Faults().Clear();
    // A picture whose million bytes come one every 100 ms.
    site_.Faults().Add({PicturePath, FaultKind::Trickle, -1, 200, "", 1000000, 100ms});
    CliProcess process(Args(), Env());
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (site_.Faults().Served(PicturePath) == 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(10ms);
    ASSERT_EQ(site_.Faults().Served(PicturePath), 1);
    std::this_thread::sleep_for(300ms);  // a few bytes are under way
    const auto signalled = std::chrono::steady_clock::now();
    process.Signal(c.Signal);
    const CliResult result = process.Finish();
    RecordProperty(std::string("stop_ms_") + c.Label, MillisecondsSince(signalled));

    EXPECT_EQ(result.ExitCode, 130) << result.Err;
    EXPECT_EQ(Lines(result.Err), (std::vector<std::string>{"백업을 중지하는 중입니다... (한 번 더 누르면 바로 끝냅니다)",
                                                           "취소되었습니다."}));
    // The kept file is whole: the posts before the picture's, without it.
    const auto titles = PostTitles();
    EXPECT_EQ(titles.size(), 4u);
    EXPECT_TRUE(LoadFileBytes(BackupFile().string()).ends_with("</blog>\r\n"));
    EXPECT_EQ(Others(), 0u);
  }
}

TEST_F(FaultTest, ClosedStdoutNeitherEndsTheRunNorBreaksTheFile) {
  CliProcess process(Args(), Env());
  process.CloseStdout();
  const CliResult result = process.Finish();
  EXPECT_EQ(result.Signal, 0);
  EXPECT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_EQ(PostTitles().size(), static_cast<size_t>(PostCount));
}

// --- runs sharing a home folder ---

TEST_F(FaultTest, TwoRunsInOneHomeKeepTheirOwnPicturesAndTidyOnlyLeftOvers) {
  // The first run's picture takes a few seconds; the second run starts and ends meanwhile.
  site_.Faults().Add({PicturePath, FaultKind::Trickle, 1, 200, "", 40, 100ms});
  CliProcess first(Args(), Env());
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (site_.Faults().Served(PicturePath) == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(10ms);
  ASSERT_EQ(site_.Faults().Served(PicturePath), 1);

  // What ended runs left: a loose picture, a run folder nobody holds, a working file.
  SaveBytesToFile(home_.Str() + "temp/old.jpg", "x");
  fs::create_directories(home_.Path() / "temp" / "run-1-1");
  SaveBytesToFile(home_.Str() + "temp/run-1-1/.lock", "");
  SaveBytesToFile(home_.Str() + "temp/run-1-1/kqhvmxbtea.jpg", "x");
  const std::string otherBlog = (home_.Path() / "webroot" / "blog" / "네이버블로그_other.xml").string();
  testsites::BlogDescription other = FaultBlog();
  other.BlogId = "other";
  const testsites::NaverSite otherSite(other);
  const CliResult second =
      CliProcess({"backup", "--site", "naver", "--blog", "other"},
                 {"TAVRIN_HOME=" + home_.Str(), "TAVRIN_NAVER_BLOG_BASE=" + otherSite.BaseUrl(),
                  "TAVRIN_NAVER_IMAGE_MASKS=" + otherSite.ImageMasks()})
          .Finish();
  EXPECT_EQ(second.ExitCode, 0) << second.Err;
  EXPECT_FALSE(fs::exists(home_.Path() / "temp" / "old.jpg"));
  EXPECT_FALSE(fs::exists(home_.Path() / "temp" / "run-1-1"));

  const CliResult result = first.Finish();
  EXPECT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_TRUE(Has(Lines(result.Out), Summary(PostCount, PostCount, 0, 0, 1, 0))) << result.Out;
  EXPECT_EQ(PostTitles().size(), static_cast<size_t>(PostCount));
  const auto otherXml = test::ParseXml(LoadFileBytes(otherBlog));
  ASSERT_TRUE(otherXml.Ok) << otherXml.Error;
  EXPECT_EQ(test::ElementTexts(otherXml, "attachment").size(), 1u);
  // Both runs took their picture folders with them.
  EXPECT_TRUE(fs::is_empty(home_.Path() / "temp"));
}

TEST_F(FaultTest, WorkingFileOfARunThatWasKilledIsTidiedByTheNext) {
  // A run ended by a second Ctrl-C leaves its working file; its process is gone.
  const std::string left = BackupFile().string() + ".4194303-1.part";
  SaveBytesToFile(left, "<?xml version=\"1.0\" encoding=\"utf-8\" ?><blog");
  const CliResult result = Run();
  EXPECT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_FALSE(fs::exists(left));
  EXPECT_EQ(Others(), 0u);
}

}  // namespace
}  // namespace tavrin
