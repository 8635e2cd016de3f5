// Lines delivered to the real main window the way a job delivers them: from a
// worker thread, each waiting until the window has shown it. The problem list
// has no limit, so the time per line must not grow with the lines already shown.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "app/MessageBoxes.h"
#include "app/MainWindow.h"
#include "frontend/SyncJobReceiver.h"

namespace {

class SilentBoxes : public tavrin::TMessageBoxes {
public:
  void Information(QWidget*, std::string_view) override {}
  void Error(QWidget*, std::string_view) override {}
  bool Confirm(QWidget*, std::string_view) override { return true; }
};

// Hands Count lines to the window as a job does (Deliver on the job's thread);
// also reports the time per line of the last tenth.
void HandOver(benchmark::State& State, const std::function<void(tavrin::TMainWindow&, const std::string&)>& Deliver) {
  const int count = static_cast<int>(State.range(0));
  for (auto _ : State) {
    State.PauseTiming();
    SilentBoxes boxes;
    tavrin::TMainWindow window(boxes);
    window.show();
    State.ResumeTiming();
    std::atomic<bool> done{false};
    std::atomic<double> lastTenthSeconds{0};
    std::thread job([&] {
      const std::string text = "[여행] \"제주도 3일째\" http://blogfiles.example/pictures/img_0001.jpg 다운로드 실패.";
      const int tenth = count - count / 10;
      auto tenthStart = std::chrono::steady_clock::now();
      for (int i = 0; i < count; ++i) {
        if (i == tenth) tenthStart = std::chrono::steady_clock::now();
        Deliver(window, text);
      }
      lastTenthSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - tenthStart).count();
      done = true;
    });
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    job.join();
    State.counters["last_tenth_us_per_line"] = lastTenthSeconds.load() * 1e6 / (count / 10);
    State.PauseTiming();
    window.hide();
    State.ResumeTiming();
  }
  State.SetItemsProcessed(State.iterations() * count);
}

void DeliverLines(benchmark::State& State, tavrin::TJobLine Line) {
  HandOver(State, [Line](tavrin::TMainWindow& Window, const std::string& Text) { Window.JobTarget().Receive(Line, Text); });
}

void BM_ProblemLines(benchmark::State& State) { DeliverLines(State, tavrin::TJobLine::Problem); }
void BM_LogLines(benchmark::State& State) { DeliverLines(State, tavrin::TJobLine::Log); }
// A question that does nothing: the cost of the round trip alone.
void BM_RoundTrip(benchmark::State& State) {
  HandOver(State, [](tavrin::TMainWindow& Window, const std::string&) { Window.JobTarget().Ask([] { return true; }); });
}

BENCHMARK(BM_ProblemLines)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RoundTrip)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LogLines)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Each run's window gets a home of its own that needs no clean-up.
  const std::string home = (std::filesystem::temp_directory_path() / "tavrin-bench-window").string();
  if (std::getenv("TAVRIN_HOME") == nullptr) ::setenv("TAVRIN_HOME", home.c_str(), 1);
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
