// A backup of a blog whose posts hold large videos of the site's own, against
// the stand-in on loopback: the run's peak memory (a fresh child process per
// case, its peak reset first) stays that of a run without videos whatever
// their size and number, and the files come near the speed the same bytes
// reach over loopback into a file alone. The videos' hundreds of MB go to a
// temp folder that is removed after each case.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "backup/BackupJob.h"
#include "bench/PeakMemory.h"
#include "platform/http/HttpClient.h"
#include "sites/SiteTable.h"
#include "testsites/NaverNowMarkup.h"
#include "testsites/NaverNowSite.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using testsites::NowBlog;
using testsites::NowEditor;
using testsites::NowPost;
using testsites::NowVideo;

class NullTarget : public TJobReceiver {
public:
  void Receive(TJobLine, std::string_view) override {}
};

std::string Vid(int N) {
  std::string vid = std::to_string(1000000 + N);
  return std::string(36 - vid.size(), 'A') + vid;
}

// Posts posts, each with one video of Megabytes MB at 1080p (and a smaller 480p beside it).
NowBlog VideoBlog(int Posts, int64_t Megabytes) {
  NowBlog blog;
  blog.BlogId = "bench_videos";
  blog.Categories = {{1, "영상", 0, false}};
  for (int i = 0; i < Posts; ++i) {
    const std::string n = std::to_string(i + 1);
    blog.Posts.push_back(NowPost{std::to_string(223600000000LL + i), "영상 " + n, 1, "2025. 7. 1.", "2025. 7. 1. 10:00",
                                 NowEditor::One,
                                 testsites::markup::OneText({"영상 글 " + n}) +
                                     (Megabytes > 0 ? testsites::markup::OneNaverVideo(Vid(i), "V12bench", "영상 " + n) : ""),
                                 {}, {}});
    if (Megabytes > 0)
      blog.Videos.push_back(NowVideo{Vid(i), "V12bench", "영상 " + n,
                                     {{854, 480, 900, Megabytes << 18}, {1920, 1080, 4000, Megabytes << 20}}});
  }
  return blog;
}

fs::path ScratchHome() {
  return fs::temp_directory_path() / ("tavrin-bench-videos-" + std::to_string(getpid()));
}

// The run's peak growth in KiB, or -1 when it did not complete.
long RunPeakKiB(int Posts) {
  return bench::PeakGrowthKiB([Posts] {
    const fs::path home = ScratchHome();
    fs::create_directories(home);
    setenv("TAVRIN_HOME", home.c_str(), 1);
    NullTarget target;
    TJobParameters parameters;
    parameters.SiteId = SiteNaverNow;
    parameters.BlogId = "bench_videos";
    parameters.Format = TBackupFormat::Markdown;
    parameters.CheckBackup = false;
    auto job = TBackupJob::Create(std::move(parameters), &target);
    job->Resume();
    job->WaitFor();
    const bool ok = job->Outcome() == TJobOutcome::Completed && job->PostsWritten() == Posts;
    fs::remove_all(home);
    return ok;
  });
}

void BM_VideoBackup(benchmark::State& State) {
  const int posts = static_cast<int>(State.range(0));
  const int64_t megabytes = State.range(1);
  testsites::NaverNowSite site(VideoBlog(posts, megabytes));
  site.SetEnvironment();
  long peak = 0;
  double seconds = 0;
  for (auto _ : State) {
    const auto start = std::chrono::steady_clock::now();
    peak = RunPeakKiB(posts);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  fs::remove_all(ScratchHome());
  if (peak < 0) State.SkipWithError("backup run failed");
  State.counters["peak_growth_KiB"] = static_cast<double>(peak);
  State.counters["video_MB"] = static_cast<double>(posts * megabytes);
  if (megabytes > 0) State.counters["MB_per_s"] = static_cast<double>(posts * megabytes) / seconds;
}

// The same bytes over loopback into a file, by one client alone: the limit the run is measured against.
void BM_LoopbackFileReference(benchmark::State& State) {
  const int64_t megabytes = State.range(0);
  testsites::NaverNowSite site(VideoBlog(1, megabytes));
  const fs::path file = fs::temp_directory_path() / ("tavrin-bench-reference-" + std::to_string(getpid()) + ".mp4");
  THttpClient http;
  double seconds = 0;
  for (auto _ : State) {
    // Signed by a play request first, as the run's files are.
    http.Send("GET", site.VideoPlayBase() + "/" + Vid(0) + "?key=V12bench");
    fs::remove(file);
    http.BodyFile = file.string();
    const auto start = std::chrono::steady_clock::now();
    const std::string signedUrl = http.Body.substr(http.Body.find("/vod/" + Vid(0) + "/1.mp4") - site.VideoHost().BaseUrl().size());
    http.Clear();
    http.Send("GET", signedUrl.substr(0, signedUrl.find('"')));
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    http.BodyFile.clear();
    if (http.Status != 200 || static_cast<int64_t>(fs::file_size(file)) != (megabytes << 20)) State.SkipWithError("download failed");
  }
  fs::remove(file);
  State.counters["MB_per_s"] = static_cast<double>(megabytes) / seconds;
}

// No videos (the baseline), then a few large ones, then many.
BENCHMARK(BM_VideoBackup)
    ->Args({4, 0})
    ->Args({1, 300})
    ->Args({4, 100})
    ->Args({16, 25})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_LoopbackFileReference)->Arg(300)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tavrin

BENCHMARK_MAIN();
