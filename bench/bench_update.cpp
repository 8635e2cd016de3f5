// The update check's own work: the signature check of a large update file
// (one pass over the file, so bytes per second should stay level from 1 MB to
// 64 MB), the list reader over long lists, and a whole check of one file over
// loopback HTTP against the maker's stand-in.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/Minisign.h"
#include "testsites/MakerService.h"
#include "testsites/UpdateSigner.h"
#include "update/UpdateList.h"
#include "update/UpdateProcedure.h"

namespace {

namespace fs = std::filesystem;

// The fixed seed makes equal sizes give equal bytes on every run, so timings from different runs
// are taken over the same content. Each byte is the low eight bits of one 64-bit draw.
std::string RandomBytes(size_t Size) {
  std::mt19937_64 random(7);
  std::string bytes(Size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// The process id in the name keeps two runs at once apart. Both callers remove the folder when
// they finish, so each call creates it again if need be; a folder that already exists is accepted.
fs::path ScratchFolder() {
  const fs::path folder = fs::temp_directory_path() / ("tavrin-bench-update-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  return folder;
}

void BM_VerifySignature(benchmark::State& state) {
  const std::string content = RandomBytes(static_cast<size_t>(state.range(0)));
  const fs::path file = ScratchFolder() / "tavrin.update";
  // The unnamed stream closes at the end of this statement, so the whole file can be read by name
  // when the check opens it below.
  std::ofstream(file, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
  const tavrin::testsites::UpdateSigner signer;
  const std::string signature = signer.Sign(content);
  const auto key = *tavrin::ParseMinisignPublicKey(signer.PublicKeyText());
  for (auto _ : state) {
    const auto check = tavrin::VerifyMinisignFile(key, file.string(), signature);
    // Checked on every pass, so that a check which gives up early is reported as an error and not
    // as a fast result.
    if (!check.Valid) state.SkipWithError("signature did not hold");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  fs::remove_all(file.parent_path());
}
BENCHMARK(BM_VerifySignature)->Arg(1 << 20)->Arg(16 << 20)->Arg(64 << 20)->Unit(benchmark::kMillisecond);

void BM_ParseUpdateList(benchmark::State& state) {
  std::string list = "# Tavrin\r\n";
  for (int64_t n = 0; n < state.range(0); ++n)
    list += "lib/file" + std::to_string(n) + ".so,1.0." + std::to_string(n % 100) + ".0,http://h/update/files/" +
            std::to_string(n) + "\r\n";
  for (auto _ : state) benchmark::DoNotOptimize(tavrin::ParseUpdateList(list));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(list.size()));
}
BENCHMARK(BM_ParseUpdateList)->Arg(100)->Arg(10000)->Arg(100000);

void BM_WholeCheckOverHttp(benchmark::State& state) {
  tavrin::testsites::MakerService maker;
  const std::string content = RandomBytes(static_cast<size_t>(state.range(0)));
  maker.SetUpdateList("tavrin,1.0.6.0," + maker.AddUpdateFile("tavrin", "1.0.6.0", content) + "\r\n");
  tavrin::TUpdateSettings settings;
  const fs::path folder = ScratchFolder();
  settings.Folder = folder.string() + "/";
  settings.ServerBase = maker.BaseUrl();
  settings.PublicKey = maker.Signer().PublicKeyText();
  for (auto _ : state) {
    if (tavrin::RunUpdateProcedure(settings).Result != tavrin::TUpdateResult::Downloaded)
      state.SkipWithError("the check did not download");
  }
  // Counts the update file's bytes alone; the time also covers the rest of the check, so the small
  // size shows the fixed cost more strongly than the large one.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  fs::remove_all(folder);
}
BENCHMARK(BM_WholeCheckOverHttp)->Arg(1 << 20)->Arg(32 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
