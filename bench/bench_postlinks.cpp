// Links between a blog's posts pointed at their new places: one pass over a
// written body of 10 KB to 10 MB, full of links to the run's posts, to other
// blogs and to nothing, and hostile bodies (tags never closed, quotes never
// closed, backtick runs of every length). The work must grow linearly with the
// body whatever it holds, so bytes per second should stay level.
#include <benchmark/benchmark.h>

#include <string>

#include "formats/PostLinkTable.h"
#include "sites/SiteTable.h"

namespace {

// 10,000 posts in the table, as a large blog's run has.
const tavrin::TPostLinkTable& Table() {
  static const tavrin::TPostLinkTable table = [] {
    tavrin::TPostLinkTable made(tavrin::SiteNaverNow, "myblog");
    for (int i = 0; i < 10000; ++i)
      made.Add(std::to_string(223000000000LL + i), {"/posts/글-" + std::to_string(i) + "/", "../글-" + std::to_string(i) + "/"});
    return made;
  }();
  return table;
}

std::string Body(size_t Size, int Kind) {
  std::string body;
  body.reserve(Size + 512);
  for (size_t n = 0; body.size() < Size; ++n) {
    const std::string post = std::to_string(223000000000LL + static_cast<long long>(n % 12000));
    switch (Kind) {
      case 0:  // links of every form, a third of them to posts the run does not write or other blogs
        body += "<p>다음 글: <a href=\"https://blog.naver.com/myblog/" + post + "\">글</a> ";
        body += "<a href='https://m.blog.naver.com/PostView.naver?blogId=myblog&amp;logNo=" + post + "&amp;navType=tl'>모바일</a> ";
        body += "[글](https://blog.naver.com/PostView.nhn?logNo=" + post + "&blogId=myblog) ";
        body += "<a href=\"https://blog.naver.com/other/" + post + "\">다른 블로그</a> `코드 [x](https://blog.naver.com/myblog/" + post + ")`</p>\n";
        break;
      case 1:  // a tag and a quote opened again and again, never closed
        body += "<a href=\"https://blog.naver.com/myblog/" + post + " <b title='x ";
        break;
      default:  // backtick runs of growing length, none closed
        body += std::string(n % 64 + 1, '`') + " ](" + "https://blog.naver.com/myblog/" + post + " ";
        break;
    }
  }
  return body;
}

void BM_RewriteLinks(benchmark::State& state) {
  const std::string body = Body(static_cast<size_t>(state.range(0)), static_cast<int>(state.range(1)));
  const auto syntax = state.range(1) == 1 ? tavrin::TBodySyntax::Html : tavrin::TBodySyntax::Markdown;
  for (auto _ : state) benchmark::DoNotOptimize(Table().RewriteLinks(body, syntax, "1"));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(body.size()));
}

}  // namespace

BENCHMARK(BM_RewriteLinks)
    ->ArgsProduct({{10 << 10, 1 << 20, 10 << 20}, {0, 1, 2}})
    ->ArgNames({"bytes", "kind"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
