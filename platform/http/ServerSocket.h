// The system's part of the HTTP server engine: its listening sockets, how
// many of them and of threads it runs, the client's address, and cutting a
// connection short. Sockets are carried as wide unsigned numbers, as both a
// descriptor and a Windows socket fit in one.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace tavrin {

using TSocketNumber = std::uintptr_t;
constexpr TSocketNumber NoSocket = ~TSocketNumber{0};

// An IPv4 address in network byte order and a port in the host's.
struct TIpv4Endpoint {
  uint32_t Address = 0;
  uint16_t Port = 0;
};

// Throws std::runtime_error when Address is no IPv4 address in dotted form.
TIpv4Endpoint ParseIpv4Endpoint(const std::string& Address, uint16_t Port);

// A socket with one owner.
class TServerSocket {
public:
  TServerSocket() = default;
  explicit TServerSocket(TSocketNumber Socket) : socket_(Socket) {}
  TServerSocket(TServerSocket&& Other) noexcept : socket_(std::exchange(Other.socket_, NoSocket)) {}
  TServerSocket& operator=(TServerSocket&& Other) noexcept {
    if (this != &Other) {
      Reset();
      socket_ = std::exchange(Other.socket_, NoSocket);
    }
    return *this;
  }
  ~TServerSocket() { Reset(); }
  TServerSocket(const TServerSocket&) = delete;
  TServerSocket& operator=(const TServerSocket&) = delete;

  TSocketNumber Get() const { return socket_; }
  bool IsOpen() const { return socket_ != NoSocket; }
  void Reset();

private:
  TSocketNumber socket_ = NoSocket;
};

// How the engine spreads connections over threads: Listeners sockets of its
// own on one port, one daemon each, each daemon with ThreadsEach threads (1:
// its own polling thread, more: a pool on its socket); Epoll where the
// system has it.
struct TServerPlan {
  unsigned Listeners = 1;
  unsigned ThreadsEach = 1;
  bool Epoll = false;
};
TServerPlan PlanServerThreads(unsigned Threads);

// Binds At the way nobody else listening there is shared with (the port
// another program or copy of this one listens on is refused), and gives the
// port bound, the chosen one when 0 was asked for; the socket is closed
// again. Throws std::system_error when At cannot be bound.
uint16_t ReservePort(const TIpv4Endpoint& At);
// A non-blocking listening socket on At; Shared lets the engine's other
// listeners bind the same port. Throws std::system_error.
TServerSocket ListenOn(const TIpv4Endpoint& At, bool Shared);
// Ends both directions of a socket at once; what waits on it wakes.
void ShutdownSocket(TSocketNumber Socket);
// The IPv4 address of a client's socket address; 0 for anything else.
uint32_t ClientAddressKey(const void* SocketAddress);
// Raises this process's soft limit of open files to its hard limit (a server
// holds one per connection); gives the soft limit now in force. On Windows
// the C runtime's count of descriptors, which no call raises.
uint64_t RaiseOpenFileLimit();

}  // namespace tavrin
