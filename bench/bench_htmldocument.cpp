// Parsing hostile pages: formatting elements left open by stray end tags, then
// paragraphs that make the HTML5 rules rebuild every one of them; elements
// nested deep behind stray end tags. Time and the growth of memory while a page
// is parsed must grow linearly with the page, from 10 KB to 1 MB, as they do
// for an ordinary page of the same size.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/PeakMemory.h"
#include "platform/HtmlDocument.h"
#include "testsites/NaverNowMarkup.h"

namespace {

// Half of the page opens formatting elements that stray end tags keep open,
// the other half is paragraphs that each rebuild them.
std::string HostilePage(size_t Size) {
  std::string opening, paragraphs;
  for (int n = 0; opening.size() < Size / 2; ++n) opening += "<b id=" + std::to_string(n) + "></zz>";
  while (paragraphs.size() < Size / 2) paragraphs += "<p>x</p></zz>";
  return "<html><body>" + opening + paragraphs + "</body></html>";
}

// Formatting elements closed with their paragraph stay active: every later
// paragraph's text rebuilds all of them.
std::string RebuiltPage(size_t Size) {
  std::string opening, paragraphs;
  for (int n = 0; opening.size() < Size / 2; ++n) opening += "<p><i id=" + std::to_string(n) + "></p>";
  while (paragraphs.size() < Size / 2) paragraphs += "<p>x</p>";
  return "<html><body>" + opening + paragraphs + "</body></html>";
}

// Elements nested ever deeper behind stray end tags.
std::string DeepPage(size_t Size) {
  std::string page = "<html><body>";
  while (page.size() < Size) page += "<div></zz>";
  return page;
}

std::string OrdinaryPage(size_t Size) {
  namespace m = tavrin::testsites::markup;
  std::string page = "<html><body><div class=\"se-main-container\">";
  for (int n = 0; page.size() < Size; ++n) {
    page += m::OneText({"오늘의 이야기 " + std::to_string(n) + " <b>굵게</b> <a href=\"https://example.com/\">링크</a>"});
    page += m::OneTable({{"가", "나"}});
  }
  return page + "</div></body></html>";
}

template <std::string (*Make)(size_t)>
void BM_Parse(benchmark::State& state) {
  const std::string page = Make(static_cast<size_t>(state.range(0)));
  bool refused = false;
  for (auto _ : state) {
    const tavrin::THtmlDocument document(page);
    refused = document.Refused();
    benchmark::DoNotOptimize(document.Root());
  }
  const long peak = tavrin::bench::PeakGrowthKiB([&] {
    const tavrin::THtmlDocument document(page);
    benchmark::DoNotOptimize(document.Root());
  });
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
  state.counters["refused"] = refused ? 1 : 0;
  state.counters["peak_growth_KiB"] = static_cast<double>(peak);
  state.counters["peak_bytes_per_page_byte"] = static_cast<double>(peak) * 1024.0 / static_cast<double>(page.size());
}
BENCHMARK(BM_Parse<HostilePage>)->Name("Hostile")->RangeMultiplier(10)->Range(10 << 10, 1 << 20)->Arg(86 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse<RebuiltPage>)->Name("Rebuilt")->RangeMultiplier(10)->Range(10 << 10, 1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse<DeepPage>)->Name("Deep")->RangeMultiplier(10)->Range(10 << 10, 1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse<OrdinaryPage>)->Name("Ordinary")->RangeMultiplier(10)->Range(10 << 10, 1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
