// A whole backup of today's Naver over loopback HTTP, every answer delayed as a
// distant site's would be: the first run with one transfer at a time and with
// four (the default), a second run from the store, and curl over the same URLs
// one at a time (a fresh connection each, and one kept connection) and with
// four in flight. Each backup runs in a freshly started
// process (this program again, with --backup-child), so its peak memory is the
// job's own and not the stand-in's.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "backup/BackupJob.h"
#include "bench/ChildOutput.h"
#include "bench/PeakMemory.h"
#include "sites/SiteTable.h"
#include "testsites/NaverNowMarkup.h"
#include "testsites/NaverNowSite.h"
#include "testsites/PictureFiles.h"

namespace tavrin {
namespace {

namespace m = testsites::markup;
constexpr std::string_view ChildFlag = "--backup-child";
constexpr const char* BlogName = "bench_now";
constexpr int PicturesPerPost = 3;

testsites::NowBlog MakeBlog(int Posts, int DelayMs) {
  testsites::NowBlog blog;
  blog.BlogId = BlogName;
  blog.Categories = {{11, "일상", 0, false}, {12, "여행", 0, false}};
  blog.AnswerDelay = std::chrono::milliseconds(DelayMs);
  const std::string jpeg = testsites::MakeJpeg(640, 480, 20000);
  const std::string png = testsites::MakePng(100, 80);
  const std::string gif = testsites::MakeGif(120, 90);
  std::vector<std::string> text;
  for (int i = 0; i < 8; ++i) text.push_back("오늘은 날씨가 좋아서 산책을 했습니다. 사진도 몇 장 찍었어요 (100%).");
  for (int i = 0; i < Posts; ++i) {
    const std::string n = std::to_string(i);
    testsites::NowPost post{std::to_string(223000000000 + Posts - i), "백업 글 " + n, 11 + i % 2,
                            "2020. " + std::to_string(1 + i % 12) + ". " + std::to_string(1 + i % 28) + ".",
                            "2020. " + std::to_string(1 + i % 12) + ". " + std::to_string(1 + i % 28) + ". 10:30",
                            testsites::NowEditor::One, m::OneText(text) + m::OneImage(0, "사진") + m::OneImage(1) +
                                                           m::OneImage(2),
                            {"여행", "사진"}, {}};
    post.Pictures = {{"postfiles", "/2020_" + n + "/photo.jpg", jpeg, ""},
                     {"postfiles", "/2020_" + n + "/map.png", png, ""},
                     {"blogfiles", "/2020_" + n + "/icon.gif", gif, ""}};
    blog.Posts.push_back(std::move(post));
  }
  return blog;
}

class NullTarget : public TJobReceiver {
public:
  void Receive(TJobLine, std::string_view) override {}
};

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The child: one backup with the endpoints and home its parent put in the
// environment, Parallel transfers at once (0: the default); prints "posts
// fromStore wall cpu peakKiB".
int RunChild(int Parallel) {
  NullTarget target;
  TJobParameters parameters;
  parameters.SiteId = SiteNaverNow;
  parameters.BlogId = BlogName;
  parameters.CheckBackup = false;
  parameters.Parallel = Parallel;
  auto job = TBackupJob::Create(std::move(parameters), &target);
  const double wall = WallSeconds();
  job->Resume();
  job->WaitFor();
  const double used = WallSeconds() - wall;
  if (job->Outcome() != TJobOutcome::Completed) return 1;
  // The process's processor time, the kernel's for it too: what it spent, not what it waited for.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  std::printf("%d %d %.6f %.6f %ld\n", job->PostsWritten(), job->PostsFromStore(), used, cpu,
              bench::PeakKiBOfThisProcess());
  return 0;
}

struct ChildResult {
  bool Ok = false;
  int Posts = 0, FromStore = 0;
  double Wall = 0;
  double Cpu = 0;
  long PeakKiB = 0;
};

ChildResult SpawnChild(int Parallel = 0) {
  ChildResult result;
  const auto text = bench::ChildOutput({std::string(ChildFlag), std::to_string(Parallel)});
  result.Ok = text && std::sscanf(text->c_str(), "%d %d %lf %lf %ld", &result.Posts, &result.FromStore, &result.Wall,
                                  &result.Cpu, &result.PeakKiB) == 5;
  return result;
}

size_t Discard(char*, size_t Size, size_t Count, void*) { return Size * Count; }

CURL* NewTransfer(const std::string& Url, bool Fresh) {
  CURL* easy = curl_easy_init();
  curl_easy_setopt(easy, CURLOPT_URL, Url.c_str());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Discard);
  curl_easy_setopt(easy, CURLOPT_PROXY, "");
  if (Fresh) {
    curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
  }
  return easy;
}

// curl over Urls: one after another, or InFlight at once over kept connections.
double CurlSeconds(const std::vector<std::string>& Urls, int InFlight, bool Fresh) {
  const double start = WallSeconds();
  CURLM* multi = curl_multi_init();
  curl_multi_setopt(multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, static_cast<long>(InFlight));
  size_t next = 0;
  int running = 0;
  for (;;) {
    while (running < InFlight && next < Urls.size()) {
      curl_multi_add_handle(multi, NewTransfer(Urls[next++], Fresh));
      ++running;
    }
    if (running == 0) break;
    int still = 0;
    curl_multi_perform(multi, &still);
    int left = 0;
    bool finished = false;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      curl_multi_remove_handle(multi, message->easy_handle);
      curl_easy_cleanup(message->easy_handle);
      --running;
      finished = true;
    }
    // A finished transfer makes room for the next at once.
    if (!finished) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
  }
  curl_multi_cleanup(multi);
  return WallSeconds() - start;
}

// Range: posts, milliseconds each answer waits.
void BM_NaverNowBackup(benchmark::State& State) {
  const int posts = static_cast<int>(State.range(0));
  testsites::NaverNowSite site(MakeBlog(posts, static_cast<int>(State.range(1))));
  site.SetEnvironment();
  std::random_device device;
  const auto home = std::filesystem::temp_directory_path() /
                    ("tavrin-bench-now-" + std::to_string(getpid()) + "-" + std::to_string(device()));
  std::filesystem::create_directories(home / "webroot" / "blog");
  setenv("TAVRIN_HOME", home.c_str(), 1);

  // The one picture port, where the path stands in for the host.
  const std::string masks = site.ImageMasks();
  const std::string pictureBase = masks.substr(0, masks.find("/postfiles/"));
  ChildResult one, first, second;
  int requests = 0, connections = 0, requestsFour = 0;
  std::vector<std::string> urls;
  for (auto _ : State) {
    std::filesystem::remove_all(home / "store");
    site.Log().Clear();
    one = SpawnChild(1);
    std::filesystem::remove_all(home / "store");
    const size_t requestsOne = site.Log().Entries().size();
    site.Log().Clear();
    const int connectionsBefore = site.AcceptedConnections();
    first = SpawnChild();
    connections = site.AcceptedConnections() - connectionsBefore;
    requestsFour = static_cast<int>(site.Log().Entries().size());
    if (static_cast<size_t>(requestsFour) != requestsOne) State.SkipWithError("four at once asked for other requests");
    urls.clear();
    for (const auto& request : site.Log().Entries()) {
      const std::string base = request.Host == testsites::NaverNowSite::SiteHostName     ? site.BaseUrl()
                               : request.Host == testsites::NaverNowSite::MobileHostName ? site.MobileBaseUrl()
                                                                                          : pictureBase;
      urls.push_back(base + request.Target);
    }
    requests = static_cast<int>(urls.size());
    second = SpawnChild();
    State.SetIterationTime(first.Wall);
  }
  std::filesystem::remove_all(home);
  if (!one.Ok || !first.Ok || !second.Ok || one.Posts != posts || first.Posts != posts || second.FromStore != posts) {
    State.SkipWithError("backup run failed");
    return;
  }
  State.counters["requests"] = requests;
  State.counters["connections"] = connections;
  State.counters["parallel_1_s"] = one.Wall;
  State.counters["parallel_1_peak_MiB"] = static_cast<double>(one.PeakKiB) / 1024.0;
  State.counters["first_s"] = first.Wall;  // --parallel 4, the default
  // Flat from row to row when a run grows with its posts alone.
  State.counters["first_ms_per_post"] = first.Wall * 1000.0 / posts;
  State.counters["first_cpu_ms_per_post"] = first.Cpu * 1000.0 / posts;
  State.counters["store_ms_per_post"] = second.Wall * 1000.0 / posts;
  State.counters["store_s"] = second.Wall;
  State.counters["first_over_store"] = first.Wall / second.Wall;
  State.counters["peak_MiB"] = static_cast<double>(first.PeakKiB) / 1024.0;
  State.counters["store_peak_MiB"] = static_cast<double>(second.PeakKiB) / 1024.0;
  if (State.range(1) > 0) {
    const double fresh = CurlSeconds(urls, 1, true);
    const double kept = CurlSeconds(urls, 1, false);
    const double four = CurlSeconds(urls, 4, false);
    State.counters["curl_1_fresh_s"] = fresh;
    State.counters["curl_1_kept_s"] = kept;
    State.counters["curl_4_s"] = four;
    State.counters["first_over_curl_1_fresh"] = first.Wall / fresh;
    State.counters["first_over_curl_4"] = first.Wall / four;
    State.counters["curl_1_fresh_over_first"] = fresh / first.Wall;
    State.counters["parallel_1_over_curl_1_fresh"] = one.Wall / fresh;
  }
}

// 300 posts as a distant site answers them; 300, 1,000 and 3,000 on loopback alone
// for the memory and the time per post.
BENCHMARK(BM_NaverNowBackup)
    ->Args({300, 20})
    ->Args({300, 0})
    ->Args({1000, 0})
    ->Args({3000, 0})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tavrin

int main(int argc, char** argv) {
  if (argc >= 3 && argv[1] == tavrin::ChildFlag) return tavrin::RunChild(std::atoi(argv[2]));
  curl_global_init(CURL_GLOBAL_DEFAULT);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  curl_global_cleanup();
  return 0;
}
