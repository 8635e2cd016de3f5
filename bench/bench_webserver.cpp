// The backup web server against nginx on loopback, both serving the same folder
// with one request per connection: a 500 MB file (throughput) and many small
// files (request rate). nginx is started from this program with a config file
// of its own in a temporary folder and stopped by its process id. At the end the
// ratios ours / nginx are printed.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/helpers/ChildProcess.h"
#include "tests/helpers/Ports.h"
#include "webserver/BackupWebServer.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

// A single Fixture writes the files and brings up both servers, and the benchmarks share it. A
// benchmark hands RunRounds a function that takes a port, lets its client threads fetch from there
// and returns the work done, or a negative number when answers came short. RunRounds calls it for
// server 0 (ours) and server 1 (nginx) and sums time and work in a TRounds. Finished runs collect
// in the list behind Results, which PrintRatios reads, so it has to come after the benchmarks.
constexpr size_t LargeSize = size_t{500} << 20;
constexpr int SmallFiles = 1000;
constexpr size_t SmallSize = 4096;
// Spread over SmallFiles by remainder, 10000 requests ask for each of the 1000 files ten times a
// round.
constexpr int SmallRequestsPerRound = 10000;

// One GET over a fresh connection; the number of bytes received (head and
// body), 0 when the connection failed.
size_t Fetch(uint16_t Port, const std::string& Target, std::vector<char>& Buffer) {
  const int sock = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in address = test::LoopbackAddress(Port);
  size_t total = 0;
  if (::connect(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    // HTTP/1.0 without a keep-alive header lets the server close the connection after its answer,
    // and that close is what ends the recv loop below.
    const std::string request = "GET " + Target + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
    // MSG_NOSIGNAL turns a connection closed by the peer into an error return; otherwise SIGPIPE
    // would end the whole benchmark. A partial send leaves the total at 0.
    if (::send(sock, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
      for (ssize_t n; (n = ::recv(sock, Buffer.data(), Buffer.size(), 0)) > 0;) total += static_cast<size_t>(n);
    }
  }
  ::close(sock);
  return total;
}

// Polls until a request gets any bytes back, so an error page for "/" is enough. 500 tries with 10
// ms between them give the server about five seconds.
bool WaitForPort(uint16_t Port) {
  std::vector<char> buffer(4096);
  for (int i = 0; i < 500; ++i) {
    if (Fetch(Port, "/", buffer) > 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

class Fixture {
public:
  Fixture() {
    // mkdtemp writes the final name over the X's, so this has to be a writable array. The folder
    // it makes is open to its owner alone.
    char pattern[] = "/tmp/tavrin-bench-web-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp");
    folder_ = pattern;
    // nginx's workers may run as another user: they must be able to read.
    fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    const fs::path blog = folder_ / "webroot" / "blog";
    fs::create_directories(blog);
    {
      std::ofstream large(blog / "large.xml", std::ios::binary);
      std::vector<char> block(1 << 20);
      for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>('a' + i % 26);
      // LargeSize must stay a multiple of the 1 MiB block, or the file would come out larger than
      // LargeSize: now it is exactly 500 writes.
      for (size_t written = 0; written < LargeSize; written += block.size()) large.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    const std::string small(SmallSize, 'x');
    // Each temporary stream is closed at the end of its statement, so the file is complete before
    // a server can be asked for it.
    for (int i = 0; i < SmallFiles; ++i) std::ofstream(blog / ("small" + std::to_string(i) + ".xml")) << small;

    ours_ = std::make_unique<TBackupWebServer>(folder_ / "webroot");
    ours_->Start(0, "127.0.0.1");
    StartNginx();
  }
  ~Fixture() {
    // Both servers stop before the folder they serve is removed.
    ours_.reset();
    // The check matters because kill with -1, the field's initial value, would signal every
    // process the user may signal.
    if (nginxPid_ > 0) {
      ::kill(nginxPid_, SIGQUIT);
      ::waitpid(nginxPid_, nullptr, 0);
    }
    // With an error code remove_all reports a failure instead of throwing, which in a destructor
    // would end the program.
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  uint16_t Port(int Server) const { return Server == 0 ? ours_->Port() : nginxPort_; }

private:
  void StartNginx() {
    nginxPort_ = test::UnusedLoopbackPort();
    const fs::path conf = folder_ / "nginx.conf";
    // "daemon off" keeps nginx in the process started here, so nginxPid_ is the one to signal and
    // wait for. The pid, log and temp paths all lie in the fixture's folder and go away with it.
    // The stream closes with this statement, before nginx reads the file.
    std::ofstream(conf) << "daemon off;\n"
                           "worker_processes auto;\n"
                           "error_log " << (folder_ / "error.log").string() << " error;\n"
                           "pid " << (folder_ / "nginx.pid").string() << ";\n"
                           "events { worker_connections 4096; }\n"
                           "http {\n"
                           "  access_log off;\n"
                           "  sendfile on;\n"
                           "  tcp_nopush on;\n"
                           "  keepalive_timeout 0;\n"
                           "  types { text/xml xml; }\n"
                           "  client_body_temp_path " << (folder_ / "body").string() << ";\n"
                           "  proxy_temp_path " << (folder_ / "proxy").string() << ";\n"
                           "  fastcgi_temp_path " << (folder_ / "fastcgi").string() << ";\n"
                           "  uwsgi_temp_path " << (folder_ / "uwsgi").string() << ";\n"
                           "  scgi_temp_path " << (folder_ / "scgi").string() << ";\n"
                           "  server {\n"
                           "    listen 127.0.0.1:" << nginxPort_ << ";\n"
                           "    root " << (folder_ / "webroot").string() << ";\n"
                           "  }\n"
                           "}\n";
    nginxPid_ = test::StartChild({"/usr/sbin/nginx", "-p", folder_.string(), "-c", conf.string()},
                                 test::ChildEnvironment());
    if (nginxPid_ < 0) throw std::runtime_error("cannot start nginx");
    if (!WaitForPort(nginxPort_)) throw std::runtime_error("nginx did not come up");
  }

  fs::path folder_;
  std::unique_ptr<TBackupWebServer> ours_;
  pid_t nginxPid_ = -1;
  uint16_t nginxPort_ = 0;
};

Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

// Index 0 is ours and 1 is nginx, as in Fixture::Port. Rate divides total work by total time, so
// slow rounds weigh more: 100 units in 1 s and 100 in 3 s give 200 / 4 = 50, not the mean of the
// two rates.
struct TRounds {
  double Seconds[2] = {0, 0};
  double Amount[2] = {0, 0};
  double Rate(int Server) const { return Seconds[Server] > 0 ? Amount[Server] / Seconds[Server] : 0; }
};

std::vector<std::pair<std::string, TRounds>>& Results() {
  static std::vector<std::pair<std::string, TRounds>> results;
  return results;
}

// Each iteration runs one round against each server, in turn ours first and
// nginx first, so a change in the machine's load falls on both alike.
template <typename Round>
void RunRounds(benchmark::State& State, const std::string& Name, Round OneRound) {
  TRounds rounds;
  int iteration = 0;
  for (auto _ : State) {
    for (int k = 0; k < 2; ++k) {
      // Iteration 0 runs servers 0, 1 and iteration 1 runs 1, 0. An even number of iterations lets
      // each go first equally often.
      const int server = (iteration + k) % 2;
      const auto start = std::chrono::steady_clock::now();
      const double amount = OneRound(TheFixture().Port(server));
      // A failed round ends the run before it reaches Results, so it has no line in the final
      // table.
      if (amount < 0) {
        State.SkipWithError("short answers");
        return;
      }
      rounds.Seconds[server] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      rounds.Amount[server] += amount;
    }
    ++iteration;
  }
  State.counters["tavrin"] = rounds.Rate(0);
  State.counters["nginx"] = rounds.Rate(1);
  State.counters["ratio"] = rounds.Rate(1) > 0 ? rounds.Rate(0) / rounds.Rate(1) : 0;
  Results().emplace_back(Name, rounds);
}

// Each client downloads the large file once per round; bytes per second.
void BM_LargeFile(benchmark::State& State) {
  const int clients = static_cast<int>(State.range(0));
  RunRounds(State, "large file, " + std::to_string(clients) + " clients", [clients](uint16_t Port) {
    std::atomic<size_t> got{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
      threads.emplace_back([&] {
        std::vector<char> buffer(1 << 18);
        got += Fetch(Port, "/blog/large.xml", buffer);
      });
    for (auto& thread : threads) thread.join();
    // The sum includes the response heads, so complete answers come to more than the bodies alone.
    return got < LargeSize * static_cast<size_t>(clients) ? -1.0 : static_cast<double>(got);
  });
}

// Clients fetch small files one after another, each over a new connection;
// requests per second.
void BM_SmallFiles(benchmark::State& State) {
  const int clients = static_cast<int>(State.range(0));
  RunRounds(State, "small files, " + std::to_string(clients) + " clients", [clients](uint16_t Port) {
    std::atomic<int> next{0};
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
      threads.emplace_back([&] {
        std::vector<char> buffer(1 << 14);
        // The shared counter hands each number to one client, so faster clients take more
        // requests. Each client stops on its first number past the limit; with 64 clients the
        // counter ends at 10064.
        for (int i; (i = next++) < SmallRequestsPerRound;)
          if (Fetch(Port, "/blog/small" + std::to_string(i % SmallFiles) + ".xml", buffer) < SmallSize) ++failed;
      });
    for (auto& thread : threads) thread.join();
    return failed > 0 ? -1.0 : static_cast<double>(SmallRequestsPerRound);
  });
}

// The clients work in threads of their own while the calling thread waits in join, so wall time is
// the measure, not that thread's CPU time.
BENCHMARK(BM_LargeFile)->ArgName("clients")->Arg(1)->Arg(4)->Iterations(4)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_SmallFiles)->ArgName("clients")->Arg(1)->Arg(16)->Arg(64)->Iterations(6)->UseRealTime()
    ->Unit(benchmark::kSecond);

void PrintRatios() {
  std::printf("\ntavrin / nginx, one request per connection on loopback:\n");
  for (const auto& [name, rounds] : Results()) {
    // The unit is chosen by the start of the name BM_LargeFile passes to RunRounds; renaming it
    // there would print bytes as requests.
    const bool large = name.starts_with("large");
    const double scale = large ? 1e6 : 1;
    const char* unit = large ? "MB/s " : "req/s";
    std::printf("  %-22s tavrin %9.1f %s  nginx %9.1f %s  ratio %.2f\n", name.c_str(), rounds.Rate(0) / scale, unit,
                rounds.Rate(1) / scale, unit, rounds.Rate(1) > 0 ? rounds.Rate(0) / rounds.Rate(1) : 0);
  }
}

}  // namespace
}  // namespace tavrin

int main(int argc, char** argv) {
  // Initialize takes out the library's own flags first, so whatever is left counts as unrecognized
  // and ends the program with 1.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  tavrin::PrintRatios();
  benchmark::Shutdown();
  return 0;
}
