// A whole backup over loopback HTTP: a stand-in Naver blog with three pictures
// per post, backed up by the real job and source in a freshly started process
// (this program again, with --backup-child), so its peak memory is the job's own
// and not the stand-in site's. Reports posts per second, attachment MB per second,
// the job's CPU time per post and peak memory, for 200 and 2,000 posts.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>

#include "backup/BackupJob.h"
#include "bench/ChildOutput.h"
#include "bench/PeakMemory.h"
#include "platform/FileNames.h"
#include "sites/SiteTable.h"
#include "testsites/NaverSite.h"
#include "testsites/PictureFiles.h"

namespace tavrin {
namespace {

// SpawnChild passes this flag and main looks for it before benchmark::Initialize, so the library's
// check for unrecognized arguments never sees it.
constexpr std::string_view ChildFlag = "--backup-child";
// Both processes use this name: the parent serves the blog under it and the child asks for it. The
// child gets no blog name on its command line, so the two uses must agree.
constexpr const char* BlogName = "bench_blog";

// Every post carries the same three picture files, yet PictureBytes counts them once per post,
// because each post has its own paths to them. It is the numerator of the attachment rate.
testsites::BlogDescription MakeBlog(int Posts, size_t& PictureBytes) {
  testsites::BlogDescription blog;
  blog.BlogId = BlogName;
  blog.Categories = {{"1", "일상", ""}, {"2", "여행", ""}, {"3", "사진", ""}};
  const std::string jpeg = testsites::MakeJpeg(640, 480, 20000);
  const std::string png = testsites::MakePng(100, 80);
  const std::string gif = testsites::MakeGif(120, 90);
  std::string text;
  while (text.size() < 2000) text += "<p>오늘은 날씨가 좋아서 산책을 했습니다. 사진도 몇 장 찍었어요 (100%).</p>\n";
  PictureBytes = 0;
  for (int i = 0; i < Posts; ++i) {
    testsites::BlogPost post;
    post.Id = std::to_string(220000000 + i);
    post.Title = "백업 글 " + std::to_string(i) + " & (사진)";
    post.CategoryId = blog.Categories[static_cast<size_t>(i % 3)].Id;
    // The day stays within 1 to 28, so the date is valid in every month: post 40 gets 2008/5/13.
    post.DateText = "2008/" + std::to_string(1 + i % 12) + "/" + std::to_string(1 + i % 28);
    post.Body = text + "{{picture 0}}\n<p>둘째</p>{{picture 1}}\n{{picture 2}}";
    post.Tags = {"여행", "사진"};
    // The post number in the folder keeps the picture paths of different posts distinct although
    // the bytes are the same: post 10 uses /blogfiles2/2008_10/.
    const std::string dir = "/blogfiles" + std::to_string(1 + i % 9) + "/2008_" + std::to_string(i) + "/";
    post.Pictures = {{testsites::PicturePlace::Site, dir + "photo.jpg", jpeg, {}, "width=\"500\""},
                     {testsites::PicturePlace::Site, dir + "map.png", png, {}, ""},
                     {testsites::PicturePlace::Site, dir + "icon.gif", gif, {}, ""}};
    PictureBytes += jpeg.size() + png.size() + gif.size();
    blog.Posts.push_back(std::move(post));
  }
  return blog;
}

class NullTarget : public TJobReceiver {
public:
  void Receive(TJobLine, std::string_view) override {}
};

// Processor time of the whole process, summed over its threads, so it can exceed the wall time
// when several threads work at once.
double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// The monotonic clock is not set back or forward with the system time, so differences between two
// readings hold.
double WallSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// The child: one backup with the endpoints and home its parent put in the
// environment; prints "posts wall cpu fileBytes pictures peakKiB".
int RunChild() {
  // Declared before the job, so it is destroyed after it; the job is given a pointer to it.
  NullTarget target;
  TJobParameters parameters;
  parameters.SiteId = SiteNaver;
  parameters.BlogId = BlogName;
  auto job = TBackupJob::Create(std::move(parameters), &target);
  // Both clocks start after Create, so setting up the job is not counted, only the run from Resume
  // to the end of WaitFor.
  const double wall = WallSeconds(), cpu = CpuSeconds();
  job->Resume();
  job->WaitFor();
  const double wallUsed = WallSeconds() - wall, cpuUsed = CpuSeconds() - cpu;
  if (job->Outcome() != TJobOutcome::Completed) return 1;
  // The order and number of these fields must match the sscanf in SpawnChild, where the file size
  // comes before the picture count.
  std::printf("%d %.6f %.6f %lld %d %ld\n", job->PostsWritten(), wallUsed, cpuUsed, static_cast<long long>(GetFileSize(job->BackupPath())),
              job->PicturesEmbedded(), bench::PeakKiBOfThisProcess());
  return 0;
}

struct ChildResult {
  bool Ok = false;
  int Posts = 0, Pictures = 0;
  double Wall = 0, Cpu = 0;
  long FileBytes = 0, PeakKiB = 0;
};

ChildResult SpawnChild() {
  ChildResult result;
  const auto text = bench::ChildOutput({std::string(ChildFlag)});
  // Absent text short-circuits before sscanf, and fewer than six converted fields also leave Ok
  // false.
  result.Ok = text && std::sscanf(text->c_str(), "%d %lf %lf %ld %d %ld", &result.Posts, &result.Wall, &result.Cpu,
                                  &result.FileBytes, &result.Pictures, &result.PeakKiB) == 6;
  return result;
}

void BM_BackupOverHttp(benchmark::State& State) {
  const int posts = static_cast<int>(State.range(0));
  size_t pictureBytes = 0;
  testsites::NaverSite site(MakeBlog(posts, pictureBytes));
  // This and TAVRIN_HOME below must be set before SpawnChild, since the child reads its endpoints
  // and home from the environment.
  site.SetEnvironment();
  std::random_device device;
  const auto home = std::filesystem::temp_directory_path() /
                    ("tavrin-bench-http-" + std::to_string(getpid()) + "-" + std::to_string(device()));
  std::filesystem::create_directories(home / "webroot" / "blog");
  setenv("TAVRIN_HOME", home.c_str(), 1);

  ChildResult run;
  for (auto _ : State) {
    run = SpawnChild();
    // The time is the child's own measurement, so starting the process is left out of it.
    State.SetIterationTime(run.Wall);
  }
  std::filesystem::remove_all(home);
  // A run counts only when it is whole: 200 posts must bring 600 pictures. Returning here also
  // keeps the divisions by run.Wall below away from the zero of a failed run.
  if (!run.Ok || run.Posts != posts || run.Pictures != 3 * posts) {
    State.SkipWithError("backup run failed");
    return;
  }
  State.counters["posts"] = posts;
  State.counters["posts_per_s"] = posts / run.Wall;
  State.counters["attach_MB_per_s"] = static_cast<double>(pictureBytes) / 1e6 / run.Wall;
  State.counters["cpu_ms_per_post"] = run.Cpu * 1000.0 / posts;
  State.counters["peak_MiB"] = static_cast<double>(run.PeakKiB) / 1024.0;
  State.counters["file_MB"] = static_cast<double>(run.FileBytes) / 1e6;
  // The log holds one backup's requests because the benchmark is registered with a single
  // iteration.
  State.counters["requests"] = static_cast<double>(site.Log().Entries().size());
}

BENCHMARK(BM_BackupOverHttp)->Arg(200)->Arg(2000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tavrin

int main(int argc, char** argv) {
  // ChildFlag is a string_view, so this compares the characters and not the pointers.
  if (argc >= 2 && argv[1] == tavrin::ChildFlag) return tavrin::RunChild();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
