// A whole backup of today's Naver over loopback HTTP, every answer delayed as a
// distant site's would be, the pictures on another address (127.0.0.2) than
// the pages, as on the real site: another host to the rule per host. The first
// run with one transfer at a time and with four (the default), runs from the
// store in each format, and the curl program over the same URLs one at a time
// and with --parallel --parallel-immediate --parallel-max 4. It prints the
// transfers in flight over the run (mean and histogram) and the time per post.
// Each backup runs in a freshly started process (this program again, with
// --backup-child), so its peak memory and transfer figures are the job's own.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "backup/BackupJob.h"
#include "bench/ChildOutput.h"
#include "bench/PeakMemory.h"
#include "platform/http/TransferOccupancy.h"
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
// Transfers in flight counted 0, 1, 2, 3, 4 and 5 or more.
constexpr size_t InFlightSlots = 6;

testsites::NowBlog MakeBlog(int Posts, int DelayMs) {
  testsites::NowBlog blog;
  blog.PictureAddress = "127.0.0.2";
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
// environment, Parallel transfers at once (0: the default), in Format; prints
// "posts fromStore wall cpu peakKiB", then the seconds with 0, 1, ... 5 or more
// transfers under way, then those seconds in which requests waited.
int RunChild(int Parallel, int Format) {
  NullTarget target;
  TJobParameters parameters;
  parameters.SiteId = SiteNaverNow;
  parameters.BlogId = BlogName;
  parameters.CheckBackup = false;
  parameters.Parallel = Parallel;
  parameters.Format = static_cast<TBackupFormat>(Format);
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
  std::printf("%d %d %.6f %.6f %ld", job->PostsWritten(), job->PostsFromStore(), used, cpu,
              bench::PeakKiBOfThisProcess());
  const TTransferOccupancy occupancy = TransferOccupancySoFar();
  for (const auto* figures : {&occupancy.Seconds, &occupancy.SecondsWithRequestsWaiting})
    for (size_t i = 0; i < InFlightSlots; ++i) {
      double seconds = 0;
      for (size_t j = i; j < (i + 1 == InFlightSlots ? figures->size() : i + 1); ++j) seconds += (*figures)[j];
      std::printf(" %.6f", seconds);
    }
  std::printf("\n");
  return 0;
}

struct ChildResult {
  bool Ok = false;
  int Posts = 0, FromStore = 0;
  double Wall = 0;
  double Cpu = 0;
  long PeakKiB = 0;
  std::array<double, InFlightSlots> InFlight{}, Waiting{};

  double InFlightSeconds() const { return std::accumulate(InFlight.begin(), InFlight.end(), 0.0); }
  double MeanInFlight() const {
    double weighted = 0;
    for (size_t i = 0; i < InFlight.size(); ++i) weighted += static_cast<double>(i) * InFlight[i];
    return InFlightSeconds() > 0 ? weighted / InFlightSeconds() : 0.0;
  }
};

ChildResult SpawnChild(int Parallel = 0, TBackupFormat Format = TBackupFormat::Tattertools) {
  ChildResult result;
  const auto text =
      bench::ChildOutput({std::string(ChildFlag), std::to_string(Parallel), std::to_string(static_cast<int>(Format))});
  if (!text) return result;
  std::istringstream in(*text);
  in >> result.Posts >> result.FromStore >> result.Wall >> result.Cpu >> result.PeakKiB;
  for (auto& seconds : result.InFlight) in >> seconds;
  for (auto& seconds : result.Waiting) in >> seconds;
  result.Ok = !in.fail();
  return result;
}

// The histogram of a run's transfers in flight, as shares of the time its engine ran.
void PrintInFlight(const char* Name, int Posts, const ChildResult& Run) {
  const double total = Run.InFlightSeconds();
  std::fprintf(stderr, "%s, %d posts: %.2f transfers in flight on average over %.2f s\n", Name, Posts,
               Run.MeanInFlight(), total);
  for (size_t i = 0; i < InFlightSlots; ++i) {
    const double share = total > 0 ? Run.InFlight[i] / total : 0.0;
    const double waiting = total > 0 ? Run.Waiting[i] / total : 0.0;
    std::fprintf(stderr, "  %zu%s %5.1f%% %-50s (requests waiting: %4.1f%%)\n", i, i + 1 == InFlightSlots ? "+" : " ",
                 share * 100, std::string(static_cast<size_t>(share * 50 + 0.5), '#').c_str(), waiting * 100);
  }
}

// The curl program over Urls, with Options, each answer thrown away; its wall time, or -1.
double CurlSeconds(const std::vector<std::string>& Urls, const std::filesystem::path& Folder, const char* Options) {
  const auto list = Folder / "curl-urls.txt";
  {
    std::ofstream out(list);
    for (const auto& url : Urls) out << "url = \"" << url << "\"\noutput = \"/dev/null\"\n";
  }
  const std::string command = std::string("curl -s -S --no-progress-meter --compressed --noproxy '*' ") + Options + " -K '" + list.string() + "'";
  const double start = WallSeconds();
  const int status = std::system(command.c_str());
  const double used = WallSeconds() - start;
  std::filesystem::remove(list);
  return status == 0 ? used : -1;
}

// Range: posts, milliseconds each answer waits.
void BM_NaverNowBackup(benchmark::State& State) {
  const int posts = static_cast<int>(State.range(0));
  const bool delayed = State.range(1) > 0;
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
  ChildResult one, first;
  std::array<ChildResult, 3> stored;  // by format: Tattertools, WordPress, Markdown
  int requests = 0, connections = 0, requestsFour = 0;
  std::vector<std::string> urls;
  // One at a time takes as long as curl's sequential run: only the smaller blogs have it.
  const bool withOneAtATime = posts <= 300;
  for (auto _ : State) {
    size_t requestsOne = 0;
    if (withOneAtATime) {
      std::filesystem::remove_all(home / "store");
      site.Log().Clear();
      one = SpawnChild(1);
      requestsOne = site.Log().Entries().size();
    }
    std::filesystem::remove_all(home / "store");
    site.Log().Clear();
    const int connectionsBefore = site.AcceptedConnections();
    first = SpawnChild();
    connections = site.AcceptedConnections() - connectionsBefore;
    requestsFour = static_cast<int>(site.Log().Entries().size());
    if (withOneAtATime && static_cast<size_t>(requestsFour) != requestsOne)
      State.SkipWithError("four at once asked for other requests");
    urls.clear();
    for (const auto& request : site.Log().Entries()) {
      const std::string base = request.Host == testsites::NaverNowSite::SiteHostName     ? site.BaseUrl()
                               : request.Host == testsites::NaverNowSite::MobileHostName ? site.MobileBaseUrl()
                                                                                          : pictureBase;
      urls.push_back(base + request.Target);
    }
    requests = static_cast<int>(urls.size());
    for (const auto format : {TBackupFormat::Tattertools, TBackupFormat::WordPress, TBackupFormat::Markdown})
      stored[static_cast<size_t>(format)] = SpawnChild(0, format);
    State.SetIterationTime(first.Wall);
  }
  const bool storedOk = std::all_of(stored.begin(), stored.end(),
                                    [posts](const ChildResult& R) { return R.Ok && R.FromStore == posts; });
  if ((withOneAtATime && (!one.Ok || one.Posts != posts)) || !first.Ok || first.Posts != posts || !storedOk) {
    std::filesystem::remove_all(home);
    State.SkipWithError("backup run failed");
    return;
  }
  State.counters["requests"] = requests;
  State.counters["connections"] = connections;
  if (withOneAtATime) {
    State.counters["parallel_1_s"] = one.Wall;
    State.counters["parallel_1_peak_MiB"] = static_cast<double>(one.PeakKiB) / 1024.0;
  }
  State.counters["first_s"] = first.Wall;  // --parallel 4, the default
  // Flat from row to row when a run grows with its posts alone.
  State.counters["first_ms_per_post"] = first.Wall * 1000.0 / posts;
  State.counters["first_cpu_ms_per_post"] = first.Cpu * 1000.0 / posts;
  State.counters["in_flight_mean"] = first.MeanInFlight();
  for (size_t i = 0; i < InFlightSlots; ++i)
    State.counters["in_flight_" + std::to_string(i) + (i + 1 == InFlightSlots ? "+" : "") + "_pct"] =
        first.InFlightSeconds() > 0 ? first.InFlight[i] * 100 / first.InFlightSeconds() : 0.0;
  State.counters["peak_MiB"] = static_cast<double>(first.PeakKiB) / 1024.0;
  const char* names[] = {"store_tattertools", "store_wordpress", "store_markdown"};
  for (size_t i = 0; i < stored.size(); ++i) {
    State.counters[std::string(names[i]) + "_s"] = stored[i].Wall;
    State.counters[std::string(names[i]) + "_peak_MiB"] = static_cast<double>(stored[i].PeakKiB) / 1024.0;
  }
  State.counters["store_ms_per_post"] = stored[0].Wall * 1000.0 / posts;
  State.counters["first_over_store"] = first.Wall / stored[0].Wall;
  PrintInFlight("backup", posts, first);
  if (delayed) {
    const double four = CurlSeconds(urls, home, "--parallel --parallel-immediate --parallel-max 4");
    State.counters["curl_4_s"] = four;
    State.counters["first_over_curl_4"] = first.Wall / four;
    // curl's sequential run is as long as ours one at a time: only where that one ran.
    if (withOneAtATime || std::getenv("TAVRIN_BENCH_CURL_ONE") != nullptr) {
      const double kept = CurlSeconds(urls, home, "");
      State.counters["curl_1_s"] = kept;
      State.counters["curl_1_over_first"] = kept / first.Wall;
      if (withOneAtATime) State.counters["parallel_1_over_curl_1"] = one.Wall / kept;
    }
  }
  std::filesystem::remove_all(home);
}

// 300 and 2,000 posts as a distant site answers them: the speed against curl's
// and the time per post from row to row; 300, 1,000 and 3,000 on loopback
// alone for the memory and the time per post.
BENCHMARK(BM_NaverNowBackup)
    ->Args({300, 20})
    ->Args({2000, 20})
    ->Args({300, 0})
    ->Args({1000, 0})
    ->Args({3000, 0})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tavrin

int main(int argc, char** argv) {
  if (argc >= 4 && argv[1] == tavrin::ChildFlag) return tavrin::RunChild(std::atoi(argv[2]), std::atoi(argv[3]));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
