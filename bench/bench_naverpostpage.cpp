// Reading a today's-Naver post page, editor markup to clean HTML: it must grow
// linearly with the page, so bytes per second should stay level from 100 KB to 10 MB.
#include <benchmark/benchmark.h>

#include <string>

#include "sources/navernow/NaverPostPage.h"
#include "testsites/NaverNowMarkup.h"

namespace {

// A SmartEditor ONE page of about Size bytes: text blocks with emphasis and
// links, pictures with their placeholders, tables, code.
std::string MakePage(size_t Size) {
  namespace m = tavrin::testsites::markup;
  std::string page = "<!DOCTYPE html><html><head><title>글 : 네이버 블로그</title></head><body>"
                     "<div class=\"se-viewer\"><div class=\"se-main-container\">";
  for (int n = 0; page.size() < Size; ++n) {
    const std::string id = std::to_string(n);
    page += m::OneText({"오늘의 이야기 " + id + " <b>굵게</b> <a href=\"https://example.com/" + id + "\">링크</a>", ""});
    page += m::OneImage(0, "사진 " + id);
    page += m::OneTable({{"가", id}, {"나", "다"}});
    page += m::OneCode("int x = " + id + ";\nreturn x < 2;");
  }
  page += "</div></div></body></html>";
  return page;
}

void BM_ReadNaverPostPage(benchmark::State& state) {
  std::string page = MakePage(static_cast<size_t>(state.range(0)));
  // The stand-in's picture placeholder, as a page would hold a real address.
  for (size_t at = 0; (at = page.find("{{0}}", at)) != std::string::npos;) page.replace(at, 5, "https://postfiles.pstatic.net/a/b.jpg");
  tavrin::TEditorContext context;
  context.PostUrl = "https://blog.naver.com/me/1";
  context.SiteBase = "https://blog.naver.com";
  context.IsSitePicture = [](std::string_view Url) { return Url.find("pstatic.net") != std::string_view::npos; };
  for (auto _ : state) benchmark::DoNotOptimize(tavrin::ReadNaverPostPage(page, context));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
}
BENCHMARK(BM_ReadNaverPostPage)->Arg(100 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
