/*
 * Runs an HTTP/1.x server on blocking sockets: one thread accepts, and each connection gets a
 * thread that reads a request, calls the handler and sends the answer, again and again while the
 * connection is kept. Bytes read past one request are carried over to the next, so requests sent
 * back to back are not lost. The threads share a stop flag, two counters and, under a mutex, the
 * set of open sockets. Stopping ends the accept thread first and the connections after it, since
 * only then can no new connection appear.
 */
#include "testsites/HttpServer.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cerrno>
#include <cstring>
#include <list>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <thread>

#include "support/AsciiText.h"
#include "testsites/LoopbackSocket.h"

namespace tavrin::testsites {

std::string HttpRequest::Header(std::string_view Name) const {
  for (const auto& [name, value] : Headers)
    if (EqualsNoCase(name, Name)) return value;
  return {};
}

HttpResponse TypedAnswer(int Status, std::string_view Reason, std::string_view ContentType, std::string Body) {
  HttpResponse response;
  response.Status = Status;
  response.Reason = std::string(Reason);
  response.Headers.emplace_back("Content-Type", std::string(ContentType));
  response.Body = std::move(Body);
  return response;
}

namespace {

// 64 MiB; ReadRequest refuses a larger Content-Length before it reserves room for the body.
constexpr size_t kMaxBody = size_t{64} << 20;

// 1 MiB, checked before each further read, so a head can pass it by at most one 16384-byte chunk.
constexpr size_t kMaxHead = 1 << 20;

// Sole owner of a socket handle: a move leaves NoSocket in the source, so the handle is closed
// once.
class Socket {
public:
  Socket() = default;
  explicit Socket(SocketHandle Value) : fd_(Value) {}
  Socket(Socket&& Other) noexcept : fd_(std::exchange(Other.fd_, NoSocket)) {}
  Socket& operator=(Socket&& Other) noexcept {
    if (this != &Other) {
      Reset();
      fd_ = std::exchange(Other.fd_, NoSocket);
    }
    return *this;
  }
  ~Socket() { Reset(); }
  SocketHandle Get() const { return fd_; }
  void Reset() {
    if (fd_ != NoSocket) CloseSocket(fd_);
    fd_ = NoSocket;
  }

private:
  SocketHandle fd_ = NoSocket;
};

#ifndef _WIN32
// The acceptor's wake-up pipe.
class Fd {
public:
  Fd() = default;
  explicit Fd(int Value) : fd_(Value) {}
  Fd(Fd&& Other) noexcept : fd_(std::exchange(Other.fd_, -1)) {}
  Fd& operator=(Fd&& Other) noexcept {
    if (this != &Other) {
      Reset();
      fd_ = std::exchange(Other.fd_, -1);
    }
    return *this;
  }
  ~Fd() { Reset(); }
  int Get() const { return fd_; }
  void Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

private:
  int fd_ = -1;
};
#endif

[[noreturn]] void ThrowErrno(const char* What) {
  throw std::system_error(SocketErrorNumber(), std::generic_category(), What);
}

// A send may take only part of the data, so this goes on with the rest until nothing is left. An
// interrupted call is repeated; another error returns false, possibly after part of the data went
// out.
bool SendAll(SocketHandle Sock, std::string_view Data) {
  while (!Data.empty()) {
    const long n = SendSome(Sock, Data.data(), Data.size());
    if (n < 0) {
      if (SocketCallInterrupted()) continue;
      return false;
    }
    Data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}


// Splits the head into request line and header lines; false when the request line is malformed.
bool ParseHead(HttpRequest& Req) {
  std::string_view head = Req.RawHead;
  bool first = true;
  while (!head.empty()) {
    const size_t eol = head.find('\n');
    std::string_view line = head.substr(0, eol);
    head.remove_prefix(eol == std::string_view::npos ? head.size() : eol + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) break;
    if (first) {
      first = false;
      const size_t sp1 = line.find(' ');
      // The first and the last space bound the target, so "GET /a b HTTP/1.1" gives the target "/a
      // b". A line with fewer than two spaces is malformed.
      const size_t sp2 = line.rfind(' ');
      if (sp1 == std::string_view::npos || sp2 == sp1) return false;
      Req.Method = line.substr(0, sp1);
      Req.Target = line.substr(sp1 + 1, sp2 - sp1 - 1);
      Req.Version = line.substr(sp2 + 1);
      continue;
    }
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    Req.Headers.emplace_back(std::string(line.substr(0, colon)), std::string(TrimBlanks(line.substr(colon + 1))));
  }
  return !first;
}

// Reads one request; false when the client went away or sent garbage. Pending
// holds bytes read past the last request, and keeps those past this one.
bool ReadRequest(SocketHandle Sock, HttpRequest& Req, std::string& Pending) {
  std::string buf = std::move(Pending);
  Pending.clear();
  char chunk[16384];
  size_t headEnd = std::string::npos;
  size_t scanFrom = 0;
  for (;;) {
    // A blank line ends the head; bare LF line ends are tolerated.
    for (size_t i = scanFrom; i < buf.size(); ++i) {
      if (buf[i] != '\n') continue;
      if (i >= 1 && buf[i - 1] == '\n') { headEnd = i + 1; break; }
      if (i >= 2 && buf[i - 1] == '\r' && buf[i - 2] == '\n') { headEnd = i + 1; break; }
    }
    if (headEnd != std::string::npos) break;
    // Only new bytes are scanned next time, yet a blank line split between reads is found, because
    // the test looks back from each LF: after "\r\n\r" the scan resumes at index 3, and an LF
    // there sets headEnd to 4.
    scanFrom = buf.size();
    if (buf.size() > kMaxHead) return false;
    const long n = ReceiveSome(Sock, chunk, sizeof chunk);
    if (n < 0 && SocketCallInterrupted()) continue;
    if (n <= 0) return false;
    buf.append(chunk, static_cast<size_t>(n));
  }
  Req.RawHead = buf.substr(0, headEnd);
  if (!ParseHead(Req)) return false;
  size_t length = 0;
  for (const auto& [name, value] : Req.Headers) {
    if (!EqualsNoCase(name, "Content-Length")) continue;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
    // A length that is no number, or more than a test ever sends, ends the connection.
    if (ec != std::errc() || end != value.data() + value.size() || length > kMaxBody) return false;
  }
  // The read for the head may have taken in more than this request: with "abcde" after the head
  // and a length of 3, the body is "abc" and "de" waits in Pending.
  Req.Body = buf.substr(headEnd);
  if (Req.Body.size() > length) {
    Pending = Req.Body.substr(length);
    Req.Body.resize(length);
  }
  Req.Body.reserve(length);
  while (Req.Body.size() < length) {
    // Asks for no more than the body still lacks, so the bytes of a following request stay in the
    // socket.
    const long n = ReceiveSome(Sock, chunk, std::min(sizeof chunk, length - Req.Body.size()));
    if (n < 0 && SocketCallInterrupted()) continue;
    if (n <= 0) return false;
    Req.Body.append(chunk, static_cast<size_t>(n));
  }
  return true;
}

// Whether the connection may carry a further request after this answer.
bool KeepsConnection(const HttpRequest& Req, const HttpResponse& Resp) {
  // SendResponse adds no length to a raw or streamed answer, so the close has to mark its end.
  if (Req.Version != "HTTP/1.1" || Resp.Reset || Resp.Raw || Resp.BodyStream) return false;
  for (const auto& [name, value] : Req.Headers)
    if (EqualsNoCase(name, "Connection") && EqualsNoCase(value, "close")) return false;
  return true;
}

// False tells Serve to close at once, without the half-close and drain: after a reset, a failed
// send or a stop in mid-stream. True means that the whole answer was handed to the socket.
bool SendResponse(SocketHandle Sock, const HttpResponse& Resp, bool KeepOpen, const std::atomic<bool>& Stopping) {
  if (Resp.Reset) {
    // Closing with a zero linger time sends a reset instead of an orderly end.
    const linger now{1, 0};
    SetSocketOption(Sock, SOL_SOCKET, SO_LINGER, now);
    return false;
  }
  if (Resp.Raw) return SendAll(Sock, *Resp.Raw);
  std::string head = "HTTP/1.1 " + std::to_string(Resp.Status) + " " + Resp.Reason + "\r\n";
  for (const auto& [name, value] : Resp.Headers) head += name + ": " + value + "\r\n";
  if (!Resp.BodyStream) head += "Content-Length: " + std::to_string(Resp.Body.size()) + "\r\n";
  head += KeepOpen ? "\r\n" : "Connection: close\r\n\r\n";
  if (!SendAll(Sock, head)) return false;
  if (!Resp.BodyStream) return SendAll(Sock, Resp.Body);
  std::string piece;
  for (;;) {
    if (Stopping.load()) return false;
    piece.clear();
    const bool more = Resp.BodyStream(piece);
    // The piece is sent before more is looked at, since the last call may fill it too.
    if (!SendAll(Sock, piece)) return false;
    if (!more) return true;
  }
}

}  // namespace

// What the threads work on. It lives behind a pointer, so its address stays fixed for the accept
// thread and the connection threads that hold it.
struct HttpServer::Impl {
  struct Connection {
    std::thread Thread;
    std::atomic<bool> Done{false};
  };

  HttpHandler Handler;
  Socket Listener;
#ifndef _WIN32
  Fd WakeRead, WakeWrite;
#endif
  uint16_t Port = 0;
  std::string Address;
  std::atomic<bool> Stopping{false};
  std::atomic<int> Accepted{0};
  std::atomic<int> Served{0};
  std::mutex Mutex;
  std::set<SocketHandle> OpenSockets;  // shut down by the destructor to wake blocked connections
  std::list<Connection> Connections;  // only the accept thread and the destructor touch this
  std::thread Acceptor;

  void AcceptLoop() {
    for (;;) {
#ifdef _WIN32
      // Winsock polls sockets only: the destructor wakes this by connecting.
      pollfd fds[1] = {{Listener.Get(), POLLIN, 0}};
      if (PollSockets(fds, 1, -1) < 0) {
        if (SocketCallInterrupted()) continue;
        return;
      }
      if (Stopping.load()) return;
#else
      pollfd fds[2] = {{Listener.Get(), POLLIN, 0}, {WakeRead.Get(), POLLIN, 0}};
      if (PollSockets(fds, 2, -1) < 0) {
        if (SocketCallInterrupted()) continue;
        return;
      }
      if (Stopping.load() || (fds[1].revents & POLLIN)) return;
#endif
      const SocketHandle sock = AcceptSocket(Listener.Get());
      if (sock == NoSocket) continue;
      ++Accepted;
      // Head and body go in two sends; on a kept connection Nagle would hold the second.
      const int one = 1;
      SetSocketOption(sock, IPPROTO_TCP, TCP_NODELAY, one);
      // Finished threads are joined here, at each new connection, so the list does not grow with
      // all the connections ever made.
      ReapFinished();
      {
        // Entered before the thread starts, so that the thread's own erase at its end cannot come
        // first and leave a stale handle behind.
        std::lock_guard lock(Mutex);
        OpenSockets.insert(sock);
      }
      // The thread keeps a reference to its entry, which a list leaves valid while other entries
      // come and go; a vector would move them.
      Connection& conn = Connections.emplace_back();
      conn.Thread = std::thread([this, sock, &conn] {
        Serve(sock);
        conn.Done.store(true);
      });
    }
  }

  void ReapFinished() {
    for (auto it = Connections.begin(); it != Connections.end();) {
      // Done is set as the thread's last step, so the join hardly waits. A thread still at work is
      // left for a later pass or the destructor.
      if (it->Done.load()) {
        it->Thread.join();
        it = Connections.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Owns RawSock from here on and runs until the client leaves, a send fails or an answer ends the
  // connection.
  void Serve(SocketHandle RawSock) {
    Socket sock(RawSock);
    std::string pending;
    for (;;) {
      HttpRequest req;
      if (!ReadRequest(sock.Get(), req, pending)) break;
      // Counted before the handler runs, so a client that has its answer finds the request
      // included, and one that gets a reset counts as well.
      ++Served;
      HttpResponse resp;
      try {
        resp = Handler(req);
      } catch (const std::exception& e) {
        resp = HttpResponse{500, "Internal Server Error", {}, e.what(), std::nullopt};
      }
      // Once the server is stopping, an answer that could have kept the connection announces its
      // close instead.
      const bool keepOpen = KeepsConnection(req, resp) && !Stopping.load();
      if (!SendResponse(sock.Get(), resp, keepOpen, Stopping)) break;
      if (keepOpen) continue;
      // Half-close and drain what the client still sends, so closing does not
      // reset the connection before the client has read the answer.
      ::shutdown(sock.Get(), ShutWrite);
      char sink[4096];
      // Bounded on both sides: at most 64 reads of 4096 bytes, 256 KiB in all, and one second of
      // silence ends it sooner. Without the bounds a client that keeps sending would hold the
      // thread.
      for (int i = 0; i < 64; ++i) {
        pollfd p{sock.Get(), POLLIN, 0};
        if (PollSockets(&p, 1, 1000) <= 0) break;
        if (ReceiveSome(sock.Get(), sink, sizeof sink) <= 0) break;
      }
      break;
    }
    std::lock_guard lock(Mutex);
    OpenSockets.erase(RawSock);
    sock.Reset();  // closed under the lock, so the destructor never shuts down a reused number
  }
};

HttpServer::HttpServer(HttpHandler Handler, std::string Address) : impl_(std::make_unique<Impl>()) {
  impl_->Handler = std::move(Handler);
  impl_->Address = std::move(Address);
  impl_->Listener = Socket(OpenStreamSocket());
  if (impl_->Listener.Get() == NoSocket) ThrowErrno("socket");
#ifndef _WIN32
  // On Windows the option would let another program take the port over.
  const int one = 1;
  SetSocketOption(impl_->Listener.Get(), SOL_SOCKET, SO_REUSEADDR, one);
#endif
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  if (::inet_pton(AF_INET, impl_->Address.c_str(), &addr.sin_addr) != 1 ||
      (ntohl(addr.sin_addr.s_addr) >> 24) != 127)
    throw std::invalid_argument("not a loopback address: " + impl_->Address);
  // Port 0 lets the system pick a free port, which getsockname reads back after the bind.
  addr.sin_port = 0;
  if (::bind(impl_->Listener.Get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0) ThrowErrno("bind");
  if (::listen(impl_->Listener.Get(), 128) < 0) ThrowErrno("listen");
  SocketLength len = sizeof addr;
  if (::getsockname(impl_->Listener.Get(), reinterpret_cast<sockaddr*>(&addr), &len) < 0) ThrowErrno("getsockname");
  impl_->Port = ntohs(addr.sin_port);
#ifndef _WIN32
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) < 0) ThrowErrno("pipe2");
  impl_->WakeRead = Fd(pipeFds[0]);
  impl_->WakeWrite = Fd(pipeFds[1]);
#endif
  // Started last: a throw above then leaves no running thread behind, and the loop finds the
  // listener and the pipe ready.
  impl_->Acceptor = std::thread([impl = impl_.get()] { impl->AcceptLoop(); });
}

// The flag is set before the wake-up, so the accept loop sees it, and the loop is joined before
// the sockets are shut down, so no connection slips in afterwards. The shutdown makes blocked
// reads and sends return, while a handler still running is waited for.
HttpServer::~HttpServer() {
  impl_->Stopping.store(true);
#ifdef _WIN32
  {
    Socket wake(OpenStreamSocket());
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    ::inet_pton(AF_INET, impl_->Address.c_str(), &addr.sin_addr);
    addr.sin_port = htons(impl_->Port);
    ::connect(wake.Get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  }
#else
  const char wake = 1;
  while (::write(impl_->WakeWrite.Get(), &wake, 1) < 0 && errno == EINTR) {
  }
#endif
  impl_->Acceptor.join();
  {
    // Released before the joins below, because each connection thread takes this lock to remove
    // its socket and would otherwise never finish.
    std::lock_guard lock(impl_->Mutex);
    for (const SocketHandle sock : impl_->OpenSockets) ::shutdown(sock, ShutBoth);
  }
  for (auto& conn : impl_->Connections) conn.Thread.join();
}

uint16_t HttpServer::Port() const { return impl_->Port; }

int HttpServer::AcceptedConnections() const { return impl_->Accepted.load(); }
int HttpServer::RequestsServed() const { return impl_->Served.load(); }

std::string HttpServer::BaseUrl() const { return "http://" + impl_->Address + ":" + std::to_string(impl_->Port); }

}  // namespace tavrin::testsites
