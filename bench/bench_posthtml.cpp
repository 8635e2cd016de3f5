// Post body clean-up and picture marking over large bodies: both must grow
// linearly with the body, so bytes per second should stay level from 100 KB to 10 MB.
#include <benchmark/benchmark.h>

#include <string>

#include "sources/BlogSource.h"
#include "support/PostHtml.h"

namespace {

// A body of about Size bytes: paragraphs as CR LF lines, event handlers, quoted and
// unquoted javascript: links, and many pictures, some on the site's hosts.
std::string MakeBody(size_t Size) {
  std::string body;
  body.reserve(Size + 512);
  for (size_t n = 0; body.size() < Size; ++n) {
    const std::string id = std::to_string(n);
    body += "<P>오늘의 이야기 " + id + ": Lorem ipsum dolor sit amet, consectetur adipiscing.</P>\r\n";
    body += "<p align=justify><a href='javascript:open(" + id + ")' onMouseOver=\"hi()\">열기</a>";
    body += " <A HREF=JavaScript:go(" + id + ")>가기</A> <a href=\"javascript:x()\" onclick=\"y()\">x</a></p>\r\n";
    body += "<img src='http://blogfiles.pstatic.net/2008/" + id + ".jpg' width=500 onload=\"resize(this)\">";
    body += "<IMG SRC=\"http://other.example/p" + id + ".png?a=1&amp;b=2\" onError=\"hide()\" border=1>\r\n";
  }
  return body;
}

class PictureSource : public tavrin::TBlogSource {
public:
  PictureSource() {
    ImageMasks = {"http://*.pstatic.net/*", "http://blogfiles*.naver.net/*", "http://postfiles*.naver.net/*"};
    WithImages = true;
  }
};

void BM_CleanPostHtml(benchmark::State& state) {
  const std::string body = MakeBody(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(tavrin::CleanPostHtml(body));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(body.size()));
}

void BM_ConvertImages(benchmark::State& state) {
  const std::string body = tavrin::CleanPostHtml(MakeBody(static_cast<size_t>(state.range(0))));
  PictureSource source;
  tavrin::TSourcePost article;
  for (auto _ : state) {
    state.PauseTiming();
    article.Content = body;
    state.ResumeTiming();
    source.ConvertImages(article);
    benchmark::DoNotOptimize(article.Content.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(body.size()));
}

}  // namespace

BENCHMARK(BM_CleanPostHtml)->Arg(100 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertImages)->Arg(100 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
