// A WordPress export of a stand-in blog with pictures over HTTP: the WXR
// file's size and the run's peak memory, one fresh process per size, so the
// figures show whether memory grows with the number of posts. In parts of
// the default size: how many parts, the largest, and the most posts and
// pictures one part holds (what one import must take and do).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "backup/BackupJob.h"
#include "bench/PeakMemory.h"
#include "formats/wordpress/WxrCheck.h"
#include "sites/SiteTable.h"
#include "testsites/NaverSite.h"
#include "testsites/PictureFiles.h"

namespace tavrin {
namespace {

// BodyBytes of text make a post the size of a real one (about 7 KB a post
// with its pictures' items in a real export); 0 keeps the short body.
testsites::BlogDescription GeneratedBlog(int Posts, size_t BodyBytes = 0) {
  testsites::BlogDescription blog;
  blog.BlogId = "bench";
  blog.PostsPerPage = 50;
  blog.Categories = {{"1", "일상", ""}, {"2", "여행", ""}, {"3", "요리", ""}};
  const std::string jpeg = testsites::MakeJpeg(640, 480, 20000);
  const std::string png = testsites::MakePng(200, 150);
  for (int k = 0; k < Posts; ++k) {
    testsites::BlogPost post;
    post.Id = std::to_string(120000000 + k);
    post.Title = "백업 글 제목 " + std::to_string(k % 500);  // titles repeat, as on a real blog
    post.CategoryId = std::to_string(k % 3 + 1);
    post.DateText = "2008/03/" + std::to_string(k % 28 + 1);
    post.Body = "<p>오늘은 날씨가 좋아서 산책을 했습니다 & 사진도 찍었어요.</p>\n{{picture 0}}\n{{picture 1}}";
    for (size_t bytes = 0; bytes < BodyBytes; bytes += 100)
      post.Body += "<p>산책길에 본 것들을 적어 둡니다. 바다와 하늘이 맑았습니다.</p>\n";
    post.Tags = {"여행", "사진", "일기 " + std::to_string(k % 50)};
    post.Pictures = {{testsites::PicturePlace::Site, "/blogfiles1/" + post.Id + "/a.jpg", jpeg, {}, ""},
                     {testsites::PicturePlace::Site, "/blogimgs/" + post.Id + "/b.png", png, {}, ""}};
    blog.Posts.push_back(std::move(post));
  }
  return blog;
}

class NullTarget : public TJobReceiver {
public:
  void Receive(TJobLine, std::string_view) override {}
};

struct Figures {
  long PeakGrowthKiB = -1;  // the run's peak above what the process held when it began
  int64_t FileBytes = 0;    // all parts together
  long long Parts = 0;
  long long LargestPartBytes = 0;
  long long MostPostsInPart = 0;
  long long MostPicturesInPart = 0;
};

long StatusKiB(const char* Key) {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return -1;
  char line[256];
  long value = -1;
  const std::string format = std::string(Key) + ": %ld kB";
  while (std::fgets(line, sizeof line, status) != nullptr)
    if (std::sscanf(line, format.c_str(), &value) == 1) break;
  std::fclose(status);
  return value;
}

// The stand-in runs in this process, the job in a forked child that asks it
// over HTTP: the child's figures are the job's and the writer's alone. Its
// file size and memory come back through a file beside the home.
Figures RunExport(const testsites::NaverSite& Site, int Posts, TBackupFormat Format, int64_t PartSize) {
  Site.SetEnvironment();
  const auto home = std::filesystem::temp_directory_path() / ("tavrin-bench-wxr-" + std::to_string(getpid()));
  const auto figuresFile = home.string() + ".figures";
  Figures figures;
  const long peak = bench::PeakKiBOfChild([&] {
    const long baseline = StatusKiB("VmRSS");
    std::filesystem::create_directories(home / "webroot" / "blog");
    NullTarget target;
    TJobParameters parameters;
    parameters.SiteId = SiteNaver;
    parameters.BlogId = "bench";
    parameters.Format = Format;
    parameters.MediaUrl = "http://203.0.113.7:8080";
    parameters.Home = THomeFolder(home.string());
    parameters.WxrPartSize = PartSize;
    auto job = TBackupJob::Create(std::move(parameters), &target);
    job->Resume();
    job->WaitFor();
    const bool ok = job->Outcome() == TJobOutcome::Completed && job->PostsWritten() == Posts &&
                    job->PicturesEmbedded() == 2 * Posts;
    const long growth = StatusKiB("VmHWM") - baseline;
    long long size = 0, largest = 0, mostPosts = 0, mostPictures = 0;
    for (const auto& file : job->WrittenFiles()) {
      size += file.Size;
      largest = std::max<long long>(largest, file.Size);
      if (Format != TBackupFormat::WordPress) continue;
      const TBackupCheck check = CheckWxrFile(file.Path);
      mostPosts = std::max<long long>(mostPosts, check.Posts);
      mostPictures = std::max<long long>(mostPictures, check.Attachments);
    }
    const auto parts = static_cast<long long>(job->WrittenFiles().size());
    std::filesystem::remove_all(home);
    FILE* out = std::fopen(figuresFile.c_str(), "w");
    if (out != nullptr) {
      std::fprintf(out, "%lld %ld %lld %lld %lld %lld", size, growth, parts, largest, mostPosts, mostPictures);
      std::fclose(out);
    }
    return ok;
  });
  if (FILE* in = std::fopen(figuresFile.c_str(), "r")) {
    long long size = 0;
    long growth = 0;
    if (peak >= 0 && std::fscanf(in, "%lld %ld %lld %lld %lld %lld", &size, &growth, &figures.Parts,
                                 &figures.LargestPartBytes, &figures.MostPostsInPart, &figures.MostPicturesInPart) == 6) {
      figures.FileBytes = size;
      figures.PeakGrowthKiB = growth;
    }
    std::fclose(in);
  }
  std::remove(figuresFile.c_str());
  return figures;
}

// The Tattertools file of the same blog, whose pictures travel inside it, for comparison.
void Measure(benchmark::State& State, TBackupFormat Format, int64_t PartSize, size_t BodyBytes) {
  const int posts = static_cast<int>(State.range(0));
  const testsites::NaverSite site(GeneratedBlog(posts, BodyBytes));
  Figures figures;
  for (auto _ : State) figures = RunExport(site, posts, Format, PartSize);
  if (figures.PeakGrowthKiB < 0) State.SkipWithError("export failed");
  State.counters["posts"] = posts;
  State.counters["peak_growth_KiB"] = static_cast<double>(figures.PeakGrowthKiB);
  State.counters["file_bytes"] = static_cast<double>(figures.FileBytes);
  State.counters["file_bytes_per_post"] = static_cast<double>(figures.FileBytes) / posts;
  if (Format == TBackupFormat::WordPress) {
    State.counters["parts"] = static_cast<double>(figures.Parts);
    State.counters["largest_part_bytes"] = static_cast<double>(figures.LargestPartBytes);
    State.counters["most_posts_in_part"] = static_cast<double>(figures.MostPostsInPart);
    State.counters["most_pictures_in_part"] = static_cast<double>(figures.MostPicturesInPart);
  }
}

void BM_WxrExport(benchmark::State& State) { Measure(State, TBackupFormat::WordPress, 0, 0); }
void BM_TattertoolsExport(benchmark::State& State) { Measure(State, TBackupFormat::Tattertools, 0, 0); }
// Posts of a real export's size, in parts of the default size.
void BM_WxrExportInParts(benchmark::State& State) {
  Measure(State, TBackupFormat::WordPress, DefaultWxrPartSize, 5000);
}

BENCHMARK(BM_WxrExport)->Arg(200)->Arg(2000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_TattertoolsExport)->Arg(200)->Arg(2000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_WxrExportInParts)->Arg(300)->Arg(2000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tavrin

BENCHMARK_MAIN();
