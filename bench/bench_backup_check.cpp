// Checking a 1 GiB backup file: throughput, and the peak memory of a process that
// does nothing but the check (it must not grow with the file). The file is made
// in a temporary folder when the benchmark starts and removed at its end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "formats/tattertools/TattertoolsCheck.h"
#include "bench/PeakMemory.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

// Tested before each post is begun, so the finished file runs over this by up to one post, about
// 0.7 MB.
constexpr int64_t TargetBytes = int64_t{1} << 30;
// The raw size, which is also what the size attribute states. 262144 leaves a remainder of 1 when
// divided by 3, so every encoded picture ends in "==".
constexpr size_t PictureBytes = 256 * 1024;

// Lets unique_ptr close the file on each way out of the constructor, a throw included. unique_ptr
// skips its deleter for null, so a failed fopen never reaches fclose.
struct FileCloser {
  void operator()(std::FILE* File) const { std::fclose(File); }
};

// Encodes three bytes at a time into four characters, then pads a tail of one or two bytes. Empty
// input gives an empty string.
std::string Base64Of(const std::string& Bytes) {
  static constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  // Rounds up to whole groups, which is the exact length: 262144 bytes make 87382 groups, or
  // 349528 characters.
  text.reserve((Bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= Bytes.size(); i += 3) {
    // Where char is signed, a byte of 0x80 or more would widen to a negative number and spoil the
    // bits above it, hence the casts to unsigned char.
    const uint32_t v = static_cast<uint32_t>(static_cast<unsigned char>(Bytes[i]) << 16 |
                                             static_cast<unsigned char>(Bytes[i + 1]) << 8 |
                                             static_cast<unsigned char>(Bytes[i + 2]));
    // Takes the highest six bits first. Bytes 1, 2, 3 give v = 0x010203, indexes 0, 16, 8, 3 and
    // the text "AQID".
    for (int k = 3; k >= 0; --k) text += Alphabet[(v >> (6 * k)) & 63];
  }
  // Eight bits fill one character and two bits of the next, the rest being zero: a lone 0xFF
  // becomes "/w==".
  if (i + 1 == Bytes.size()) {
    const uint32_t v = static_cast<uint32_t>(static_cast<unsigned char>(Bytes[i]) << 16);
    text += Alphabet[(v >> 18) & 63];
    text += Alphabet[(v >> 12) & 63];
    text += "==";
  } else if (i + 2 == Bytes.size()) {
    // Sixteen bits need three characters, the last with two zero bits at its end, and one "=".
    const uint32_t v = static_cast<uint32_t>(static_cast<unsigned char>(Bytes[i]) << 16 |
                                             static_cast<unsigned char>(Bytes[i + 1]) << 8);
    text += Alphabet[(v >> 18) & 63];
    text += Alphabet[(v >> 12) & 63];
    text += Alphabet[(v >> 6) & 63];
    text += '=';
  }
  return text;
}

// A backup laid out as the job writes it: 8 KiB posts with two pictures each.
class GeneratedBackup {
public:
  // Writes the whole file before it returns. The handle closes at the end of the constructor, so
  // buffered data is flushed before a caller can use Path().
  GeneratedBackup() {
    // The process id keeps two runs at the same time out of each other's folder.
    folder_ = fs::temp_directory_path() / ("tavrin-bench-check-" + std::to_string(getpid()));
    fs::create_directories(folder_);
    path_ = (folder_ / "backup.xml").string();
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path_.c_str(), "wb"));
    if (!file) throw std::runtime_error("cannot create " + path_);
    std::string picture(PictureBytes, '\0');
    // Varied bytes that are the same on every run: i = 1 gives 324027 after the shift, of which
    // the low byte, 187, is kept.
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<char>((i * 2654435761u) >> 13);
    const std::string base64 = Base64Of(picture);
    std::string content;
    while (content.size() < 8 * 1024)
      content += "&lt;p&gt;오늘은 날씨가 좋아서 산책을 했습니다 &amp; 사진도 찍었어요.&lt;/p&gt;";

    Put(file.get(), "<?xml version=\"1.0\" encoding=\"utf-8\" ?><blog type=\"tattertools/1.1\" migrational=\"False\">"
                    "<setting><name></name><title>벤치 블로그</title></setting>\r\n");
    for (int i = 1; i <= 20; ++i)
      Put(file.get(), "<category><name>분류 " + std::to_string(i) + "</name><priority>" + std::to_string(i) +
                          "</priority></category>\r\n");
    for (int id = 1; written_ < TargetBytes; ++id) {
      // Both names carry the post's id, so they are unique in the file. Each must read the same in
      // the content's marker and in the attachment's name element.
      const std::string a = "a" + std::to_string(id) + "x.png", b = "b" + std::to_string(id) + "y.png";
      // The post element stays open here, because its attachments are written inside it.
      std::string line = "<post slogan=\"글 " + std::to_string(id) + "\" format=\"1.1\" ><author domain=\"tistory\" >48261"
                         "</author><id>" + std::to_string(id) + "</id><visibility>public</visibility><title>글 " +
                         std::to_string(id) + "</title><content>" + content + "[##_1C|" + a +
                         "|width=&quot;512&quot; height=&quot;512&quot;|_##][##_1C|" + b +
                         "|width=&quot;512&quot; height=&quot;512&quot;|_##]</content><location>/</location>"
                         "<published>1199145600</published><category>분류 3</category><tag>여행</tag><tag>사진</tag>\r\n";
      Put(file.get(), line);
      for (const auto& name : {a, b})
        Put(file.get(), "<attachment mime=\"image/png\" size=\"" + std::to_string(PictureBytes) +
                            "\" width=\"512\" height=\"512\"><name>" + name + "</name><label>" + name +
                            "</label><enclosure>0</enclosure><attached>1199145600</attached><downloads>0</downloads>"
                            "<content>" + base64 + "</content></attachment>\r\n");
      Put(file.get(), "</post>\r\n");
      ++posts_;
    }
    Put(file.get(), "</blog>\r\n");
  }
  // The error_code overload keeps a failed removal from throwing out of a destructor.
  ~GeneratedBackup() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  const std::string& Path() const { return path_; }
  int64_t Bytes() const { return written_; }
  int64_t Posts() const { return posts_; }

private:
  // Each write goes through here, so written_ equals the length of the file; it both ends the post
  // loop and gives the benchmark its byte count.
  void Put(std::FILE* File, const std::string& Text) {
    if (std::fwrite(Text.data(), 1, Text.size(), File) != Text.size()) throw std::runtime_error("write failed");
    written_ += static_cast<int64_t>(Text.size());
  }
  fs::path folder_;
  std::string path_;
  int64_t written_ = 0;
  int64_t posts_ = 0;
};

// Built on the first call and destroyed at normal program exit, which is when the folder goes.
GeneratedBackup& Backup() {
  static GeneratedBackup backup;
  return backup;
}

// Peak resident memory, in KiB, of a fresh process that checks the file.
long PeakKiBOfCheck(const std::string& Path) {
  return bench::PeakKiBOfChild([&Path] { return CheckTattertoolsFile(Path).ImportsWhole(); });
}

void BM_CheckBackup1GiB(benchmark::State& State) {
  GeneratedBackup& backup = Backup();
  for (auto _ : State) {
    const TBackupCheck check = CheckTattertoolsFile(backup.Path());
    if (!check.ImportsWhole() || check.Posts != backup.Posts()) State.SkipWithError("the generated file did not pass");
    benchmark::DoNotOptimize(check.Attachments);
  }
  State.SetBytesProcessed(State.iterations() * backup.Bytes());
  State.counters["file_MiB"] = static_cast<double>(backup.Bytes()) / (1 << 20);
  State.counters["posts"] = static_cast<double>(backup.Posts());
  State.counters["peak_KiB"] = static_cast<double>(PeakKiBOfCheck(backup.Path()));
}
BENCHMARK(BM_CheckBackup1GiB)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace tavrin

BENCHMARK_MAIN();
