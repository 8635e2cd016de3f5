// Reading a post-list answer as JSON: time and the growth of memory per byte
// of the answer, for a list as the site sends it and for the densest values
// (one-digit numbers, empty arrays, empty strings, members of one-digit
// numbers), up to the largest answer the source reads. The measure itself
// grows a child's memory by a fixed amount (measure_KiB, an empty run's);
// bytes_per_input_byte is the growth beyond it.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "bench/PeakMemory.h"
#include "sources/navernow/NaverNowSource.h"
#include "support/TolerantJson.h"

namespace {

std::string ListAnswer(size_t Size) {
  std::string answer = "{\"resultCode\":\"S\",\"postList\":[";
  for (int n = 0; answer.size() < Size; ++n)
    answer += std::string(n > 0 ? "," : "") + "{\"logNo\":\"2233" + std::to_string(n) +
              "\",\"title\":\"%EC%98%A4%EB%8A%98\",\"categoryNo\":\"8\",\"addDate\":\"2020. 2. 3.\"}";
  return answer + "],\"totalCount\":\"30\"}";
}

std::string Repeated(size_t Size, std::string_view Open, std::string_view Each, std::string_view Close) {
  std::string answer(Open);
  answer += Each;
  while (answer.size() < Size) (answer += ',') += Each;
  return answer += Close;
}
std::string DenseArray(size_t Size) { return Repeated(Size, "[", "0", "]"); }
std::string EmptyArrays(size_t Size) { return Repeated(Size, "[", "[]", "]"); }
std::string EmptyStrings(size_t Size) { return Repeated(Size, "[", "\"\"", "]"); }
std::string DenseMembers(size_t Size) { return Repeated(Size, "{", "\"\":0", "}"); }

template <std::string (*Make)(size_t)>
void BM_Read(benchmark::State& state) {
  const std::string text = Make(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(tavrin::ReadTolerantJson(text));
  const long growth = tavrin::bench::PeakGrowthKiB([&] { benchmark::DoNotOptimize(tavrin::ReadTolerantJson(text)); });
  const long measure = tavrin::bench::PeakGrowthKiB([] {});
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  state.counters["peak_growth_KiB"] = static_cast<double>(growth);
  state.counters["measure_KiB"] = static_cast<double>(measure);
  state.counters["bytes_per_input_byte"] =
      static_cast<double>(growth - measure) * 1024.0 / static_cast<double>(text.size());
}
BENCHMARK(BM_Read<ListAnswer>)->Name("ListAnswer")->Arg(64 << 10)->Arg(tavrin::TNaverNowSource::MaxListBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read<DenseArray>)->Name("DenseArray")->Arg(64 << 10)->Arg(tavrin::TNaverNowSource::MaxListBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read<EmptyArrays>)->Name("EmptyArrays")->Arg(64 << 10)->Arg(tavrin::TNaverNowSource::MaxListBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read<EmptyStrings>)->Name("EmptyStrings")->Arg(64 << 10)->Arg(tavrin::TNaverNowSource::MaxListBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read<DenseMembers>)->Name("DenseMembers")->Arg(64 << 10)->Arg(tavrin::TNaverNowSource::MaxListBytes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
