#include "platform/http/HttpServerEngine.h"

#include <microhttpd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/ReadFileAt.h"
#include "platform/http/ServerSocket.h"

namespace tavrin {

namespace {

constexpr unsigned IdleTimeoutSeconds = 90;

unsigned ListenerCount() { return std::clamp(std::thread::hardware_concurrency(), 2u, 16u); }

// The handler wants the path as sent, so the engine decodes nothing.
size_t KeepEscapes(void*, MHD_Connection*, char* Text) { return std::strlen(Text); }

// A file sent through a read callback, not sendfile(2): a file cut shorter
// while it is sent must end the connection at once, where sendfile would
// leave the client waiting for bytes that never come.
struct TFileReader {
  TFileDescriptor File;
  uint64_t Size = 0;

  static ssize_t Read(void* Self, uint64_t Position, char* Buffer, size_t Room) {
    auto& reader = *static_cast<TFileReader*>(Self);
    if (Position >= reader.Size) return MHD_CONTENT_READER_END_OF_STREAM;
    const size_t wanted = static_cast<size_t>(std::min<uint64_t>(Room, reader.Size - Position));
    const int64_t got = ReadFileAt(reader.File, Buffer, wanted, Position);
    // Shorter than announced (or unreadable): the answer cannot be whole.
    if (got <= 0) return MHD_CONTENT_READER_END_WITH_ERROR;
    return static_cast<ssize_t>(got);
  }
  static void Free(void* Self) { std::unique_ptr<TFileReader>(static_cast<TFileReader*>(Self)); }
};

// Big enough for few system calls, small enough for a thousand connections.
constexpr size_t FileBlockSize = 64 * 1024;

MHD_Response* MakeResponse(THttpServerResponse& Answer) {
  MHD_Response* response = nullptr;
  if (Answer.File.IsOpen()) {
    auto reader = std::make_unique<TFileReader>();
    reader->File = std::move(Answer.File);
    reader->Size = Answer.FileSize;
    response = MHD_create_response_from_callback(Answer.FileSize, FileBlockSize, &TFileReader::Read, reader.get(),
                                                 &TFileReader::Free);
    if (response != nullptr) reader.release();  // the response frees it now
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

unsigned EnvCount(const char* Name, unsigned Default) {
  const char* value = std::getenv(Name);
  if (value == nullptr) return Default;
  const std::string_view text(value);
  unsigned number = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  return ec == std::errc() && end == text.data() + text.size() && number > 0 ? number : Default;
}

// The client's IPv4 address; 0 for anything else (all such count as one).
uint32_t ClientKey(const sockaddr* Address) { return ClientAddressKey(Address); }

}  // namespace

THttpServerLimits THttpServerLimits::FromEnvironment() {
  THttpServerLimits limits;
  limits.MaxPerClient = EnvCount("TAVRIN_SERVE_MAX_PER_CLIENT", limits.MaxPerClient);
  limits.MaxConnections = EnvCount("TAVRIN_SERVE_MAX_CONNECTIONS", limits.MaxConnections);
  limits.HeaderDeadline =
      std::chrono::seconds(EnvCount("TAVRIN_SERVE_HEADER_SECONDS", static_cast<unsigned>(std::chrono::duration_cast<std::chrono::seconds>(limits.HeaderDeadline).count())));
  return limits;
}

// One thread per processor, spread over the listeners as the system allows
// (PlanServerThreads).
struct THttpServerEngine::Impl {
  struct TListener {
    MHD_Daemon* Daemon = nullptr;
    TServerSocket Socket;
  };

  // What the limits need to know of an open connection.
  struct TOpenConnection {
    std::chrono::steady_clock::time_point Started;
    TSocketNumber Socket = NoSocket;
    uint32_t Client = 0;
    bool HeaderDone = false;  // the request's header has come
    bool Cut = false;         // past the deadline without it
    // The request target's length to its first NUL, as the parser saw it
    // before cutting off its query.
    std::optional<size_t> TargetLength;
  };

  THttpServerHandler Handler;
  THttpServerLimits Limits;
  unsigned MaxConnections = 1024;
  mutable std::mutex Mutex;
  std::vector<TListener> Listeners;
  uint16_t BoundPort = 0;

  // Shared by every daemon, so that the limits hold across their threads.
  mutable std::mutex OpenMutex;
  std::unordered_map<MHD_Connection*, TOpenConnection> Open;
  std::unordered_map<uint32_t, unsigned> OpenPerClient;
  std::thread Sweeper;
  std::condition_variable SweeperWake;
  bool SweeperStop = false;

  // A connection over a limit is refused as it is accepted: closed at once.
  static MHD_Result AcceptPolicy(void* Self, const sockaddr* Address, socklen_t) {
    auto& impl = *static_cast<Impl*>(Self);
    std::lock_guard lock(impl.OpenMutex);
    if (impl.Open.size() >= impl.MaxConnections) return MHD_NO;
    const auto client = impl.OpenPerClient.find(ClientKey(Address));
    if (client != impl.OpenPerClient.end() && client->second >= impl.Limits.MaxPerClient) return MHD_NO;
    return MHD_YES;
  }

  static void Notify(void* Self, MHD_Connection* Connection, void**, MHD_ConnectionNotificationCode Code) {
    auto& impl = *static_cast<Impl*>(Self);
    std::lock_guard lock(impl.OpenMutex);
    if (Code == MHD_CONNECTION_NOTIFY_STARTED) {
      TOpenConnection open;
      open.Started = std::chrono::steady_clock::now();
      if (const MHD_ConnectionInfo* info = MHD_get_connection_info(Connection, MHD_CONNECTION_INFO_CONNECTION_FD))
        open.Socket = static_cast<TSocketNumber>(info->connect_fd);
      if (const MHD_ConnectionInfo* info = MHD_get_connection_info(Connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS))
        open.Client = ClientKey(info->client_addr);
      ++impl.OpenPerClient[open.Client];
      impl.Open[Connection] = open;
    } else if (Code == MHD_CONNECTION_NOTIFY_CLOSED) {
      const auto found = impl.Open.find(Connection);
      if (found == impl.Open.end()) return;
      if (auto client = impl.OpenPerClient.find(found->second.Client); client != impl.OpenPerClient.end())
        if (--client->second == 0) impl.OpenPerClient.erase(client);
      impl.Open.erase(found);
    }
  }

  // Cuts every connection whose header has not come within the deadline from
  // its start, however slowly it trickles in; the daemon then closes it.
  void Sweep() {
    const auto period = std::clamp<std::chrono::milliseconds>(Limits.HeaderDeadline / 4, std::chrono::milliseconds(10),
                                                              std::chrono::milliseconds(1000));
    std::unique_lock lock(OpenMutex);
    while (!SweeperWake.wait_for(lock, period, [this] { return SweeperStop; })) {
      const auto now = std::chrono::steady_clock::now();
      for (auto& [connection, open] : Open)
        if (!open.HeaderDone && !open.Cut && now - open.Started >= Limits.HeaderDeadline && open.Socket != NoSocket) {
          ShutdownSocket(open.Socket);
          open.Cut = true;
        }
    }
  }

  static void* TargetSeen(void* Self, const char* Target, MHD_Connection* Connection) {
    auto& impl = *static_cast<Impl*>(Self);
    std::lock_guard lock(impl.OpenMutex);
    if (const auto found = impl.Open.find(Connection); found != impl.Open.end())
      found->second.TargetLength = std::strlen(Target);
    return nullptr;
  }

  // The parser hands the target over as C text, so a NUL in it would cut the
  // path short unseen. It keeps the request line in its receive buffer, the
  // path at the target's start and the version after the target and one
  // space: the target's received length is the distance between them.
  // Anything that does not add up (a NUL, or a parser that keeps them
  // elsewhere) is refused rather than guessed at.
  static bool TargetIsWhole(const TOpenConnection& Open, MHD_Connection* Connection, const char* Url,
                            const char* Version) {
    const MHD_ConnectionInfo* header = MHD_get_connection_info(Connection, MHD_CONNECTION_INFO_REQUEST_HEADER_SIZE);
    if (header == nullptr || !Open.TargetLength) return false;
    const uintptr_t start = reinterpret_cast<uintptr_t>(Url);
    const uintptr_t version = reinterpret_cast<uintptr_t>(Version);
    if (version <= start || version - start > header->header_size) return false;
    return version - start - 1 == *Open.TargetLength;
  }

  static THttpServerResponse BadRequest() {
    THttpServerResponse answer;
    answer.Status = 400;
    answer.ContentType = "text/html";
    answer.Body = "<html><body><b>400 Bad Request</b></body></html>";
    return answer;
  }

  static MHD_Result Answer(void* Self, MHD_Connection* Connection, const char* Url, const char* Method,
                           const char* Version, const char*, size_t*, void**) {
    auto& impl = *static_cast<Impl*>(Self);
    bool whole = false;
    {
      std::lock_guard lock(impl.OpenMutex);
      if (const auto found = impl.Open.find(Connection); found != impl.Open.end()) {
        // Cut already: the header came too late.
        if (found->second.Cut) return MHD_NO;
        found->second.HeaderDone = true;
        whole = TargetIsWhole(found->second, Connection, Url, Version);
      }
    }
    THttpServerResponse answer;
    try {
      answer = whole ? impl.Handler(THttpServerRequest{Method, Url}) : BadRequest();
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

  void Start(const TIpv4Endpoint& At, const TServerPlan& Plan) {
    for (unsigned i = 0; i < Plan.Listeners; ++i) {
      TListener listener;
      listener.Socket = ListenOn(At, Plan.Listeners > 1);
      // A pool of threads on the daemon's socket where one socket is all there is.
      const MHD_OptionItem pool[] = {{MHD_OPTION_THREAD_POOL_SIZE, static_cast<intptr_t>(Plan.ThreadsEach), nullptr},
                                     {MHD_OPTION_END, 0, nullptr}};
      // Not MHD_USE_TURBO: it closes without draining a request body nobody
      // read, and the reset that follows can cost the client its answer.
      listener.Daemon = MHD_start_daemon(
          MHD_USE_INTERNAL_POLLING_THREAD | (Plan.Epoll ? MHD_USE_EPOLL : MHD_USE_AUTO) | MHD_USE_ITC, 0,
          &Impl::AcceptPolicy, this, &Impl::Answer, this,
          MHD_OPTION_LISTEN_SOCKET, static_cast<MHD_socket>(listener.Socket.Get()),
          MHD_OPTION_CONNECTION_TIMEOUT, IdleTimeoutSeconds,
          MHD_OPTION_UNESCAPE_CALLBACK, &KeepEscapes, nullptr,
          MHD_OPTION_CONNECTION_LIMIT, MaxConnections,
          MHD_OPTION_NOTIFY_CONNECTION, &Impl::Notify, this,
          MHD_OPTION_URI_LOG_CALLBACK, &Impl::TargetSeen, this,
          MHD_OPTION_ARRAY, Plan.ThreadsEach > 1 ? pool : pool + 1,
          MHD_OPTION_END);
      if (listener.Daemon == nullptr) throw std::runtime_error("the HTTP server did not start");
      Listeners.push_back(std::move(listener));
    }
    SweeperStop = false;
    Sweeper = std::thread([this] { Sweep(); });
  }

  void Stop(std::chrono::milliseconds Grace) {
    if (!Running()) return;
    // Refuse new connections at once; a daemon lets go of its socket only
    // when stopped, so the sockets are closed after that.
    for (auto& listener : Listeners) {
      MHD_quiesce_daemon(listener.Daemon);
      ShutdownSocket(listener.Socket.Get());
    }
    const auto deadline = std::chrono::steady_clock::now() + Grace;
    while (Connections() > 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    for (auto& listener : Listeners) MHD_stop_daemon(listener.Daemon);
    Listeners.clear();
    StopSweeper();
  }

  void StopSweeper() {
    {
      std::lock_guard lock(OpenMutex);
      SweeperStop = true;
    }
    SweeperWake.notify_all();
    if (Sweeper.joinable()) Sweeper.join();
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

THttpServerEngine::THttpServerEngine(THttpServerHandler Handler, THttpServerLimits Limits)
    : impl_(std::make_unique<Impl>()) {
  impl_->Handler = std::move(Handler);
  impl_->Limits = Limits;
  impl_->Limits.MaxPerClient = std::max(impl_->Limits.MaxPerClient, 1u);
}

THttpServerEngine::~THttpServerEngine() {
  std::lock_guard lock(impl_->Mutex);
  impl_->Stop(std::chrono::seconds(5));
}

void THttpServerEngine::Start(const std::string& Address, uint16_t Port) {
  std::lock_guard lock(impl_->Mutex);
  if (impl_->Running()) return;

  TIpv4Endpoint at = ParseIpv4Endpoint(Address, Port);

  // Sharing the port is only for our own sockets: a port that anyone listens
  // on already (another copy of this program included) is refused by a bind
  // that shares nothing, which also picks the port when 0 was asked for.
  at.Port = ReservePort(at);
  // One file per connection, and some for the files being sent and the program itself.
  const uint64_t files = RaiseOpenFileLimit();
  const uint64_t room = files > 128 ? files - 64 : files / 2;
  impl_->MaxConnections = impl_->Limits.MaxConnections > 0
                              ? impl_->Limits.MaxConnections
                              : static_cast<unsigned>(std::min<uint64_t>(1024, std::max<uint64_t>(room / 2, 1)));
  try {
    impl_->Start(at, PlanServerThreads(ListenerCount()));
  } catch (...) {
    impl_->Stop(std::chrono::milliseconds(0));
    throw;
  }
  impl_->BoundPort = at.Port;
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
  // As the limits count them: from the connection's start to its close.
  std::lock_guard lock(impl_->OpenMutex);
  return static_cast<unsigned>(impl_->Open.size());
}

}  // namespace tavrin
