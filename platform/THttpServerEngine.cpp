#include "platform/THttpServerEngine.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

namespace tavrin {

namespace {

constexpr unsigned IdleTimeoutSeconds = 90;

unsigned ListenerCount() { return std::clamp(std::thread::hardware_concurrency(), 2u, 16u); }

// The handler wants the path as sent, so the engine decodes nothing.
size_t KeepEscapes(void*, MHD_Connection*, char* Text) { return std::strlen(Text); }

MHD_Response* MakeResponse(THttpServerResponse& Answer) {
  MHD_Response* response = nullptr;
  if (Answer.File.IsOpen()) {
    response = MHD_create_response_from_fd64(Answer.FileSize, Answer.File.Get());
    if (response != nullptr) Answer.File.Release();  // the response closes it now
  } else {
    response = MHD_create_response_from_buffer(Answer.Body.size(), Answer.Body.data(), MHD_RESPMEM_MUST_COPY);
  }
  if (response == nullptr) return nullptr;
  if (!Answer.ContentType.empty())
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, Answer.ContentType.c_str());
  // One request per connection.
  MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
  return response;
}

}  // namespace

// One daemon with one thread per processor, each with a listening socket of
// its own on the shared port (SO_REUSEPORT): the kernel hands each connection
// to one of them, so a connection wakes one thread, not all of them.
struct THttpServerEngine::Impl {
  struct TListener {
    MHD_Daemon* Daemon = nullptr;
    TFileDescriptor Socket;
  };

  THttpServerHandler Handler;
  mutable std::mutex Mutex;
  std::vector<TListener> Listeners;
  uint16_t BoundPort = 0;

  static MHD_Result Answer(void* Self, MHD_Connection* Connection, const char* Url, const char* Method,
                           const char*, const char*, size_t*, void**) {
    auto& impl = *static_cast<Impl*>(Self);
    THttpServerResponse answer;
    try {
      answer = impl.Handler(THttpServerRequest{Method, Url});
    } catch (...) {
      answer = THttpServerResponse{};
      answer.Status = 500;
      answer.ContentType = "text/html";
      answer.Body = "<html><body><b>500 Internal Server Error</b></body></html>";
    }
    MHD_Response* response = MakeResponse(answer);
    if (response == nullptr) return MHD_NO;
    const MHD_Result queued = MHD_queue_response(Connection, static_cast<unsigned>(answer.Status), response);
    MHD_destroy_response(response);
    return queued;
  }

  bool Running() const { return !Listeners.empty(); }

  void Start(const sockaddr_in& Address, unsigned Count) {
    for (unsigned i = 0; i < Count; ++i) {
      TListener listener;
      listener.Socket = TFileDescriptor(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
      if (!listener.Socket.IsOpen()) throw std::system_error(errno, std::generic_category(), "socket");
      const int on = 1;
      ::setsockopt(listener.Socket.Get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
      ::setsockopt(listener.Socket.Get(), SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
      // Woken only once the request has come: accept and read in one go.
      const int deferSeconds = 1;
      ::setsockopt(listener.Socket.Get(), IPPROTO_TCP, TCP_DEFER_ACCEPT, &deferSeconds, sizeof deferSeconds);
      if (::bind(listener.Socket.Get(), reinterpret_cast<const sockaddr*>(&Address), sizeof Address) != 0)
        throw std::system_error(errno, std::generic_category(), "bind port " + std::to_string(ntohs(Address.sin_port)));
      if (::listen(listener.Socket.Get(), SOMAXCONN) != 0)
        throw std::system_error(errno, std::generic_category(), "listen");
      // Not MHD_USE_TURBO: it closes without draining a request body nobody
      // read, and the reset that follows can cost the client its answer.
      listener.Daemon = MHD_start_daemon(
          MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_USE_ITC, 0, nullptr, nullptr,
          &Impl::Answer, this,
          MHD_OPTION_LISTEN_SOCKET, static_cast<MHD_socket>(listener.Socket.Get()),
          MHD_OPTION_CONNECTION_TIMEOUT, IdleTimeoutSeconds,
          MHD_OPTION_UNESCAPE_CALLBACK, &KeepEscapes, nullptr,
          MHD_OPTION_END);
      if (listener.Daemon == nullptr) throw std::runtime_error("the HTTP server did not start");
      Listeners.push_back(std::move(listener));
    }
  }

  void Stop(std::chrono::milliseconds Grace) {
    if (!Running()) return;
    // Refuse new connections at once; a daemon lets go of its socket only
    // when stopped, so the sockets are closed after that.
    for (auto& listener : Listeners) {
      MHD_quiesce_daemon(listener.Daemon);
      ::shutdown(listener.Socket.Get(), SHUT_RDWR);
    }
    const auto deadline = std::chrono::steady_clock::now() + Grace;
    while (Connections() > 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    for (auto& listener : Listeners) MHD_stop_daemon(listener.Daemon);
    Listeners.clear();
  }

  unsigned Connections() const {
    unsigned count = 0;
    for (const auto& listener : Listeners) {
      const MHD_DaemonInfo* info = MHD_get_daemon_info(listener.Daemon, MHD_DAEMON_INFO_CURRENT_CONNECTIONS);
      count += info != nullptr ? info->num_connections : 0;
    }
    return count;
  }
};

THttpServerEngine::THttpServerEngine(THttpServerHandler Handler) : impl_(std::make_unique<Impl>()) {
  impl_->Handler = std::move(Handler);
}

THttpServerEngine::~THttpServerEngine() {
  std::lock_guard lock(impl_->Mutex);
  impl_->Stop(std::chrono::seconds(5));
}

void THttpServerEngine::Start(const std::string& Address, uint16_t Port) {
  std::lock_guard lock(impl_->Mutex);
  if (impl_->Running()) return;

  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(Port);
  if (::inet_pton(AF_INET, Address.c_str(), &address.sin_addr) != 1)
    throw std::runtime_error("not an IPv4 address: " + Address);

  // Sharing the port is only for our own sockets: a port that anyone listens
  // on already (another copy of this program included) is refused by a bind
  // without SO_REUSEPORT, which also picks the port when 0 was asked for.
  {
    TFileDescriptor probe(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!probe.IsOpen()) throw std::system_error(errno, std::generic_category(), "socket");
    const int on = 1;
    ::setsockopt(probe.Get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(probe.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
      throw std::system_error(errno, std::generic_category(), "bind port " + std::to_string(Port));
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    ::getsockname(probe.Get(), reinterpret_cast<sockaddr*>(&bound), &length);
    address.sin_port = bound.sin_port;
  }
  try {
    impl_->Start(address, ListenerCount());
  } catch (...) {
    impl_->Stop(std::chrono::milliseconds(0));
    throw;
  }
  impl_->BoundPort = ntohs(address.sin_port);
}

void THttpServerEngine::Stop(std::chrono::milliseconds Grace) {
  std::lock_guard lock(impl_->Mutex);
  impl_->Stop(Grace);
}

bool THttpServerEngine::Active() const {
  std::lock_guard lock(impl_->Mutex);
  return impl_->Running();
}

uint16_t THttpServerEngine::Port() const {
  std::lock_guard lock(impl_->Mutex);
  return impl_->BoundPort;
}

unsigned THttpServerEngine::OpenConnections() const {
  std::lock_guard lock(impl_->Mutex);
  return impl_->Connections();
}

}  // namespace tavrin
