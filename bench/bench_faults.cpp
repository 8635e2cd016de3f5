// How a run meets a misbehaving site: the time from a stop request to the end
// of a run caught in a trickling download, the peak memory of a run whose
// post page is huge or endless (one fresh process per figure), of the job and
// of tavrin-cli as its users start it, and that of tavrin-cli on a blog of
// large pages at --parallel 1 and 16 (TAVRIN_BENCH_CLI names another build's
// tavrin-cli, for a figure from before).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "backup/UserSettings.h"
#include "backup/BackupJob.h"
#include "bench/PeakMemory.h"
#include "testsites/NaverNowMarkup.h"
#include "testsites/NaverNowSite.h"
#include "testsites/NaverSite.h"
#include "testsites/PictureFiles.h"
#include "tests/helpers/CliProcess.h"

namespace tavrin {
namespace {

constexpr const char* PicturePath = "/blogfiles1/20080315_1/bench/sea.png";

testsites::BlogDescription BenchBlog() {
  using namespace testsites;
  BlogDescription blog;
  blog.BlogId = "bench";
  blog.Categories = {{"11", "일기", ""}};
  BlogPost post{"501", "사진", "11", "2008/03/15", "<p>{{picture 0}}</p>", {}, {}};
  post.Pictures = {{PicturePlace::Site, PicturePath, MakePng(4, 3), PictureAnswer::Always200, ""}};
  blog.Posts = {post, {"502", "글", "11", "2008/03/15", "<p>본문</p>", {}, {}}};
  return blog;
}

class NullTarget : public TJobReceiver {
public:
  void Receive(TJobLine, std::string_view) override {}
};

struct BenchHome {
  BenchHome() : path(std::filesystem::temp_directory_path() / ("tavrin-bench-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(path / "webroot" / "blog");
    setenv("TAVRIN_HOME", path.c_str(), 1);
  }
  ~BenchHome() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

void BM_StopDuringATricklingPicture(benchmark::State& State) {
  BenchHome home;
  testsites::NaverSite site(BenchBlog());
  site.SetEnvironment();
  NullTarget target;
  for (auto _ : State) {
    site.Faults().Clear();
    site.Faults().Add({PicturePath, testsites::FaultKind::Trickle, -1, 200, "", 1000000, std::chrono::milliseconds(100)});
    const int served = site.Faults().Served(PicturePath);
    TJobParameters parameters;
    parameters.BlogId = "bench";
    auto job = TBackupJob::Create(std::move(parameters), &target);
    job->Resume();
    while (site.Faults().Served(PicturePath) == served) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    const auto start = std::chrono::steady_clock::now();
    job->Terminate();
    job->WaitFor();
    State.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}

// Peak resident memory in KiB of a run in a child process whose post page is
// the given fault, or -1 when the run did not complete.
long PeakKiBOfRun(testsites::Fault Page, int64_t MaxPageBytes) {
  return bench::PeakKiBOfChild([&] {
    BenchHome home;
    testsites::NaverSite site(BenchBlog());
    site.SetEnvironment();
    site.Faults().Add(Page);
    NullTarget target;
    TJobParameters parameters;
    parameters.BlogId = "bench";
    parameters.MaxPageBytes = MaxPageBytes;
    auto job = TBackupJob::Create(std::move(parameters), &target);
    job->Resume();
    job->WaitFor();
    const bool done = job->Outcome() == TJobOutcome::Completed || job->Outcome() == TJobOutcome::CompletedWithLosses;
    return done;
  });
}

// The cases of a huge post page: {0: endless, 1: 200 MB} x page limit in MB
// (32 is the default; 256 takes the 200 MB page whole).
void HugePageCases(benchmark::internal::Benchmark* Bench) {
  Bench->Args({0, 32})->Args({1, 32})->Args({1, 256})->Iterations(1)->Unit(benchmark::kSecond);
}

// The post page of the case State runs.
testsites::Fault HugePage(const benchmark::State& State) {
  const auto kind = State.range(0) == 0 ? testsites::FaultKind::Endless : testsites::FaultKind::Huge;
  return {"PostView.nhn?blogId=bench&logNo=502", kind, -1, 200, "", int64_t{200} << 20};
}

// The page limit of the case State runs.
int64_t PageLimit(const benchmark::State& State) { return State.range(1) << 20; }

void BM_PeakMemoryOfAHugePostPage(benchmark::State& State) {
  long peak = 0;
  for (auto _ : State) peak = PeakKiBOfRun(HugePage(State), PageLimit(State));
  if (peak < 0) State.SkipWithError("backup run failed");
  State.counters["peak_KiB"] = static_cast<double>(peak);
}

// The program's own peak, as the end-to-end fault runs start it. Cut off at the
// default 32 MB limit, a run has stayed under 160 MB whatever the site sends;
// taking a 200 MB page whole under a raised limit, under 640 MB: the body, the
// page text and its decoded form, no more copies than these.
void BM_PeakMemoryOfTheProgramOnAHugePostPage(benchmark::State& State) {
  BenchHome home;
  testsites::NaverSite site(BenchBlog());
  site.Faults().Add(HugePage(State));
  const std::vector<std::string> env{"TAVRIN_HOME=" + home.path.string() + "/", "TAVRIN_NAVER_BLOG_BASE=" + site.BaseUrl(),
                                     "TAVRIN_NAVER_IMAGE_MASKS=" + site.ImageMasks(),
                                     "TAVRIN_MAX_PAGE_BYTES=" + std::to_string(PageLimit(State))};
  long peak = 0;
  for (auto _ : State) {
    const test::CliResult result =
        test::CliProcess({"backup", "--site", "naver", "--blog", "bench"}, env).Finish(std::chrono::minutes(5));
    // 3: completed with the page lost, as a page over the limit is.
    if (result.ExitCode != 0 && result.ExitCode != 3) {
      State.SkipWithError("backup run failed");
      return;
    }
    peak = result.MaxRssKiB;
  }
  State.counters["peak_KiB"] = static_cast<double>(peak);
}

// Six posts of today's Naver (which fetches ahead) of 30 MB pages each.
testsites::NowBlog LargePagesBlog() {
  using namespace testsites;
  NowBlog blog;
  blog.BlogId = "bench_blog";
  blog.Categories = {{8, "일기", 0, false}};
  const std::string paragraph = markup::OneText({"오늘은 날씨가 좋아서 바닷가를 오래 걸었습니다. 파도 소리가 좋았어요."});
  std::string body;
  body.reserve((size_t{30} << 20) + paragraph.size());
  while (body.size() < (size_t{30} << 20)) body += paragraph;
  for (int i = 1; i <= 6; ++i)
    blog.Posts.push_back(NowPost{std::to_string(700 - i), "큰 글 " + std::to_string(i), 8, "2020. 2. 3.",
                                 "2020. 2. 3. 10:00", NowEditor::One, body, {}, {}});
  return blog;
}

// tavrin-cli's peak on six 30 MB pages, with --parallel State.range(0): what
// the transfers hold in memory is bounded by their budget, not by the page
// size times the transfers.
void BM_PeakMemoryOfLargePagesInParallel(benchmark::State& State) {
  BenchHome home;
  testsites::NaverNowSite site(LargePagesBlog());
  const std::vector<std::string> env{"TAVRIN_HOME=" + home.path.string() + "/", "TAVRIN_NAVERNOW_BLOG_BASE=" + site.BaseUrl(),
                                     "TAVRIN_NAVERNOW_MOBILE_BASE=" + site.MobileBaseUrl(),
                                     "TAVRIN_NAVERNOW_COMMENT_BASE=" + site.CommentBaseUrl(),
                                     "TAVRIN_NAVERNOW_IMAGE_MASKS=" + site.ImageMasks()};
  const char* other = std::getenv("TAVRIN_BENCH_CLI");
  const std::string program = other != nullptr && *other != '\0' ? std::string(other) : std::string(TAVRIN_CLI_PATH);
  long peak = 0;
  for (auto _ : State) {
    const test::CliResult result =
        test::CliProcess({"backup", "--site", "naver-now", "--blog", "bench_blog", "--parallel",
                          std::to_string(State.range(0))},
                         env, false, 0, program)
            .Finish(std::chrono::minutes(10));
    if (result.ExitCode != 0) {
      State.SkipWithError(("backup run failed (" + std::to_string(result.ExitCode) + "): " + result.Err).c_str());
      return;
    }
    peak = result.MaxRssKiB;
  }
  State.counters["peak_KiB"] = static_cast<double>(peak);
}

BENCHMARK(BM_StopDuringATricklingPicture)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemoryOfAHugePostPage)->Apply(HugePageCases);
BENCHMARK(BM_PeakMemoryOfTheProgramOnAHugePostPage)->Apply(HugePageCases);
BENCHMARK(BM_PeakMemoryOfLargePagesInParallel)->Arg(1)->Arg(16)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tavrin

BENCHMARK_MAIN();
