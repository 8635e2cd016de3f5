// Peak memory of a whole backup run against a scripted blog, one fresh process per
// size, so that the figure shows whether memory grows with the number of posts.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "backup/BackupJob.h"
#include "bench/PeakMemory.h"

namespace tavrin {
namespace {

// Posts are made up on request and only their number is stored, so the source itself adds no
// memory that grows with the blog.
class GeneratedBlog : public TBlogSource {
public:
  explicit GeneratedBlog(int Posts) : posts_(Posts) {}
  std::vector<TSourcePost> ReadListPage(int32_t PageNo) override {
    std::vector<TSourcePost> page;
    // Pages count from 1 and hold ten posts. With 25 posts, page 3 starts at 20 and yields 20 to
    // 24; page 4 starts at 30 and comes back empty.
    const int first = (PageNo - 1) * 10;
    if (first >= posts_) return page;
    for (int k = first; k < std::min(first + 10, posts_); ++k) {
      TSourcePost article;
      article.Title = "백업 글 제목 " + std::to_string(k);
      article.PostId = std::to_string(220000000 + k);
      // Each post is a 24th of a day after the one before, so post 24 lies exactly one day after
      // post 0.
      article.PostDate = KoreaDayCountTime(39448.375 + k / 24.0);
      page.push_back(std::move(article));
    }
    return page;
  }
  // Fills in the entry it is handed and returns it, so the title, id and date from the list page
  // are kept.
  TSourcePost ReadPost(TSourcePost Article) override {
    Article.Category = "분류 3";
    Article.Tags = {"여행", "사진", "일기"};
    Article.Content.reserve(8 * 1024);
    // The size is in bytes and checked before each append, so the body ends at 8 KiB or slightly
    // above.
    while (Article.Content.size() < 8 * 1024)
      Article.Content += "<p>오늘은 날씨가 좋아서 산책을 했습니다 (" + Article.PostId + ") & 사진도 찍었어요.</p>";
    return Article;
  }

protected:
  std::vector<TSourceCategory> ReadCategoryList() override {
    std::vector<TSourceCategory> categories;
    // The names run from 0 to 19 and so include the category that ReadPost gives every post.
    for (int i = 0; i < 20; ++i) categories.push_back({"분류 " + std::to_string(i), std::to_string(i)});
    return categories;
  }

private:
  int posts_;
};

class NullTarget : public TJobReceiver {
public:
  void Receive(TJobLine, std::string_view) override {}
};

// Runs one backup in a child process and returns the child's peak resident memory in KiB.
long PeakKiBOfRun(int Posts) {
  return bench::PeakKiBOfChild([Posts] {
    const auto home = std::filesystem::temp_directory_path() / ("tavrin-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(home / "webroot" / "blog");
    setenv("TAVRIN_HOME", home.c_str(), 1);
    NullTarget target;
    TJobParameters parameters;
    parameters.BlogId = "bench";
    // The factory captures the count by value and ignores its argument, so each source it makes
    // describes the same blog.
    parameters.SourceFactory = [Posts](uint8_t) { return std::make_unique<GeneratedBlog>(Posts); };
    auto job = TBackupJob::Create(std::move(parameters), &target);
    job->Resume();
    job->WaitFor();
    // Completion alone is not enough: a run that wrote fewer posts would give too low a figure for
    // its size.
    const bool ok = job->Outcome() == TJobOutcome::Completed && job->PostsWritten() == Posts;
    std::filesystem::remove_all(home);
    return ok;
  });
}

void BM_BackupRunPeakMemory(benchmark::State& State) {
  const int posts = static_cast<int>(State.range(0));
  long peak = 0;
  for (auto _ : State) peak = PeakKiBOfRun(posts);
  if (peak < 0) State.SkipWithError("backup run failed");
  State.counters["peak_KiB"] = static_cast<double>(peak);
  State.counters["posts"] = posts;
}

// The sizes span a factor of 100, so memory held per post would show as a clear rise between the
// rows.
BENCHMARK(BM_BackupRunPeakMemory)->Arg(200)->Arg(2000)->Arg(20000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tavrin

BENCHMARK_MAIN();
