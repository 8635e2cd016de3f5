// HTML-to-Markdown conversion over post bodies of 10 KB to 10 MB: the work must
// grow linearly with the body, so bytes per second should stay level.
#include <benchmark/benchmark.h>

#include <string>

#include "formats/markdown/HtmlToMarkdown.h"
#include "platform/HtmlDocument.h"

namespace {

// A body of about Size bytes with every element of the converted set: emphasis
// (some of it Korean emphasis that stays HTML), links, pictures, lists, quotations,
// code, tables and text full of Markdown's own characters.
std::string MakeBody(size_t Size) {
  std::string body;
  body.reserve(Size + 1024);
  for (size_t n = 0; body.size() < Size; ++n) {
    const std::string id = std::to_string(n);
    body += "<h3>여행 " + id + "일차</h3>\n";
    body += "<p>아침 일찍 <b>협재 해변</b>에 다녀왔습니다. <b>\"바다\"</b>를 보고 <i>정말?</i>이라고 했죠.<br>";
    body += "가격은 1*2 = [2] 이고 <a href=\"https://example.test/" + id + "\">링크</a>, `틱` 과 {{&lt; x &gt;}}.</p>\n";
    body += "<p><img src=\"" + id + ".jpg\" alt=\"사진 " + id + "\"></p>\n";
    body += "<ul><li>김치 2컵</li><li>돼지고기 <s>200g</s> 300g<ol><li>볶기</li><li>끓이기</li></ol></li></ul>\n";
    body += "<blockquote><p>바다는 언제나 옳다</p></blockquote>\n";
    body += "<pre><code>for f in *.xml; do<br>  echo \"$f\" ```<br>done</code></pre>\n";
    body += "<table><tr><th>단계</th><th>시간</th></tr><tr><td>볶기</td><td>5분 | 약불</td></tr></table>\n";
  }
  return body;
}

void BM_HtmlToMarkdown(benchmark::State& state) {
  const std::string body = MakeBody(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(tavrin::HtmlToMarkdown(body));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(body.size()));
}

// The HTML parse alone, the floor under the conversion.
void BM_ParseOnly(benchmark::State& state) {
  const std::string body = MakeBody(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    const tavrin::THtmlDocument document(body);
    benchmark::DoNotOptimize(document.Root());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(body.size()));
}

}  // namespace

BENCHMARK(BM_ParseOnly)->Arg(10 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HtmlToMarkdown)->Arg(10 << 10)->Arg(100 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
