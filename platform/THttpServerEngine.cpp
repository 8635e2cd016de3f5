#include "platform/THttpServerEngine.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace tavrin {

TFileDescriptor& TFileDescriptor::operator=(TFileDescriptor&& Other) noexcept {
  if (this != &Other) {
    Reset();
    fd_ = std::exchange(Other.fd_, -1);
  }
  return *this;
}

void TFileDescriptor::Reset() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

namespace {

constexpr unsigned IdleTimeoutSeconds = 90;

unsigned PoolSize() { return std::clamp(std::thread::hardware_concurrency(), 2u, 16u); }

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

struct THttpServerEngine::Impl {
  THttpServerHandler Handler;
  mutable std::mutex Mutex;
  MHD_Daemon* Daemon = nullptr;
  TFileDescriptor Listener;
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

  void Stop(std::chrono::milliseconds Grace) {
    if (Daemon == nullptr) return;
    // Refuse new connections at once; the engine lets go of the socket only
    // when the daemon is stopped, so it is closed after that.
    MHD_quiesce_daemon(Daemon);
    ::shutdown(Listener.Get(), SHUT_RDWR);
    const auto deadline = std::chrono::steady_clock::now() + Grace;
    while (Connections() > 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    MHD_stop_daemon(Daemon);
    Daemon = nullptr;
    Listener.Reset();
  }

  unsigned Connections() const {
    if (Daemon == nullptr) return 0;
    const MHD_DaemonInfo* info = MHD_get_daemon_info(Daemon, MHD_DAEMON_INFO_CURRENT_CONNECTIONS);
    return info != nullptr ? info->num_connections : 0;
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
  if (impl_->Daemon != nullptr) return;

  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(Port);
  if (::inet_pton(AF_INET, Address.c_str(), &address.sin_addr) != 1)
    throw std::runtime_error("not an IPv4 address: " + Address);

  TFileDescriptor listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!listener.IsOpen()) throw std::system_error(errno, std::generic_category(), "socket");
  // A restart must not wait for the last run's connections to leave TIME_WAIT;
  // a port another program listens on is still refused.
  const int on = 1;
  ::setsockopt(listener.Get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (::bind(listener.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    throw std::system_error(errno, std::generic_category(), "bind port " + std::to_string(Port));
  if (::listen(listener.Get(), SOMAXCONN) != 0) throw std::system_error(errno, std::generic_category(), "listen");
  sockaddr_in bound{};
  socklen_t length = sizeof bound;
  ::getsockname(listener.Get(), reinterpret_cast<sockaddr*>(&bound), &length);

  MHD_Daemon* daemon = MHD_start_daemon(
      MHD_USE_AUTO_INTERNAL_THREAD | MHD_USE_ITC, 0, nullptr, nullptr, &Impl::Answer, impl_.get(),
      MHD_OPTION_LISTEN_SOCKET, static_cast<MHD_socket>(listener.Get()),
      MHD_OPTION_THREAD_POOL_SIZE, PoolSize(),
      MHD_OPTION_CONNECTION_TIMEOUT, IdleTimeoutSeconds,
      MHD_OPTION_UNESCAPE_CALLBACK, &KeepEscapes, nullptr,
      MHD_OPTION_END);
  if (daemon == nullptr) throw std::runtime_error("the HTTP server did not start");
  impl_->Daemon = daemon;
  impl_->Listener = std::move(listener);
  impl_->BoundPort = ntohs(bound.sin_port);
}

void THttpServerEngine::Stop(std::chrono::milliseconds Grace) {
  std::lock_guard lock(impl_->Mutex);
  impl_->Stop(Grace);
}

bool THttpServerEngine::Active() const {
  std::lock_guard lock(impl_->Mutex);
  return impl_->Daemon != nullptr;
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
