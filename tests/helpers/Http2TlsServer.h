// An HTTPS server on 127.0.0.1 that offers HTTP/2 (Debian's nghttpd), with a
// certificate for 127.0.0.1 made for the test alone, serving the files it is
// given. Clients reach it through a relay of our own that counts the
// connections they open. Without nghttpd or openssl it does not start, and
// Missing() says why.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <list>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/FileStream.h"
#include "tests/helpers/ChildProcess.h"
#include "tests/helpers/Ports.h"

namespace tavrin::test {

// The program's path in PATH or in the system's program folders; empty when it is nowhere.
inline std::string FindProgram(std::string_view Name) {
  std::string folders = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  folders += ":/usr/sbin:/usr/bin:/sbin:/bin";
  size_t at = 0;
  while (at <= folders.size()) {
    const size_t end = std::min(folders.find(':', at), folders.size());
    const std::string folder = folders.substr(at, end - at);
    at = end + 1;
    if (folder.empty()) continue;
    const std::string path = folder + "/" + std::string(Name);
    if (::access(path.c_str(), X_OK) == 0) return path;
  }
  return {};
}

// Runs the program with its output thrown away; its exit status, or -1.
inline int RunQuietly(std::vector<std::string> Argv) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const pid_t pid = StartChild(std::move(Argv), ChildEnvironment(), &actions);
  posix_spawn_file_actions_destroy(&actions);
  if (pid < 0) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Passes bytes both ways between each client and the server's port, counting the clients' connections.
class CountingRelay {
public:
  explicit CountingRelay(uint16_t TargetPort) : target_(TargetPort) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = LoopbackAddress(0);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { AcceptLoop(); });
  }
  ~CountingRelay() {
    stopping_ = true;
    if (acceptor_.joinable()) acceptor_.join();
    for (auto& pipe : pipes_) pipe.join();
    ::close(listener_);
  }
  CountingRelay(const CountingRelay&) = delete;
  CountingRelay& operator=(const CountingRelay&) = delete;

  uint16_t Port() const { return port_; }
  int Connections() const { return connections_.load(); }

private:
  void AcceptLoop() {
    while (!stopping_) {
      pollfd wait{listener_, POLLIN, 0};
      if (::poll(&wait, 1, 50) <= 0) continue;
      const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      ++connections_;
      const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      const sockaddr_in address = LoopbackAddress(target_);
      if (::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(server);
        ::close(client);
        continue;
      }
      pipes_.emplace_back([this, client, server] { Pump(client, server); });
    }
  }
  // Until either side closes or the relay stops.
  void Pump(int Client, int Server) {
    char buffer[16384];
    pollfd sides[2] = {{Client, POLLIN, 0}, {Server, POLLIN, 0}};
    while (!stopping_) {
      if (::poll(sides, 2, 50) <= 0) continue;
      bool closed = false;
      for (int i = 0; i < 2 && !closed; ++i) {
        if (sides[i].revents == 0) continue;
        const ssize_t got = ::recv(sides[i].fd, buffer, sizeof buffer, 0);
        if (got <= 0) {
          closed = true;
          break;
        }
        for (ssize_t sent = 0; sent < got && !closed;) {
          const ssize_t n = ::send(sides[1 - i].fd, buffer + sent, static_cast<size_t>(got - sent), MSG_NOSIGNAL);
          if (n <= 0) closed = true;
          sent += n;
        }
      }
      if (closed) break;
    }
    ::close(Client);
    ::close(Server);
  }

  uint16_t target_;
  int listener_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> connections_{0};
  std::list<std::thread> pipes_;  // only the acceptor adds, only the destructor joins after it
  std::thread acceptor_;
};

class Http2TlsServer {
public:
  // Files: path below the root ("/a.txt") and its bytes.
  explicit Http2TlsServer(const std::map<std::string, std::string>& Files) {
    const std::string nghttpd = FindProgram("nghttpd");
    const std::string openssl = FindProgram("openssl");
    if (nghttpd.empty() || openssl.empty()) {
      missing_ = nghttpd.empty() ? "nghttpd (Debian's nghttp2-server) is not installed"
                                 : "openssl is not installed";
      return;
    }
    std::random_device device;
    folder_ = std::filesystem::temp_directory_path() /
              ("tavrin-h2-" + std::to_string(::getpid()) + "-" + std::to_string(device()));
    std::filesystem::create_directories(folder_ / "root");
    for (const auto& [path, bytes] : Files) SaveBytesToFile((folder_ / "root").string() + path, bytes);
    const std::string key = (folder_ / "key.pem").string();
    CaFile = (folder_ / "cert.pem").string();
    if (RunQuietly({openssl, "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                    "-keyout", key, "-out", CaFile, "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                    "subjectAltName=IP:127.0.0.1"}) != 0) {
      missing_ = "openssl could not make a test certificate";
      return;
    }
    // A port given out and taken back may be taken by another in between: a few tries.
    for (int attempt = 0; attempt < 5 && pid_ < 0; ++attempt) {
      const uint16_t port = UnusedLoopbackPort();
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
      posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
      const pid_t pid = StartChild({nghttpd, "-a", "127.0.0.1", "-d", (folder_ / "root").string(),
                                    std::to_string(port), key, CaFile},
                                   ChildEnvironment(), &actions);
      posix_spawn_file_actions_destroy(&actions);
      if (pid < 0) break;
      if (WaitUntilListening(pid, port)) {
        pid_ = pid;
        relay_ = std::make_unique<CountingRelay>(port);
      }
    }
    if (pid_ < 0) missing_ = "nghttpd did not start";
  }
  ~Http2TlsServer() {
    relay_.reset();
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }
  Http2TlsServer(const Http2TlsServer&) = delete;
  Http2TlsServer& operator=(const Http2TlsServer&) = delete;

  // Why the server is not there; empty when it runs.
  const std::string& Missing() const { return missing_; }
  std::string BaseUrl() const { return "https://127.0.0.1:" + std::to_string(relay_ ? relay_->Port() : 0); }
  int Connections() const { return relay_ ? relay_->Connections() : 0; }
  std::string CaFile;  // the test certificate, the only one to trust

private:
  // False when the program ended first or did not listen within ten seconds.
  static bool WaitUntilListening(pid_t Pid, uint16_t Port) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
      int status = 0;
      if (::waitpid(Pid, &status, WNOHANG) == Pid) return false;
      const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      const sockaddr_in address = LoopbackAddress(Port);
      const bool listening = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
      ::close(probe);
      if (listening) {
        // Whoever listens there, the program is ours only if it did not end for want of the port.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (::waitpid(Pid, &status, WNOHANG) == Pid) return false;
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(Pid, SIGTERM);
    ::waitpid(Pid, nullptr, 0);
    return false;
  }

  std::filesystem::path folder_;
  std::string missing_;
  pid_t pid_ = -1;
  std::unique_ptr<CountingRelay> relay_;
};

}  // namespace tavrin::test
