/*
 * Makes the server's IPv4 listening sockets with the POSIX calls, and reads client addresses and
 * the descriptor limit. An endpoint from ParseIpv4Endpoint goes to ReservePort or ListenOn, and
 * both turn it into the sockaddr_in that bind takes. Each new descriptor goes straight into a
 * TServerSocket, so an exception at a later step still closes it.
 */
#include "platform/http/ServerSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace tavrin {

namespace {

// Only the port is swapped here: At.Address is in network order already, as inet_pton left it, and
// a second swap would reverse it.
sockaddr_in SocketAddress(const TIpv4Endpoint& At) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(At.Port);
  address.sin_addr.s_addr = At.Address;
  return address;
}

int Descriptor(TSocketNumber Socket) { return static_cast<int>(Socket); }

}  // namespace

TIpv4Endpoint ParseIpv4Endpoint(const std::string& Address, uint16_t Port) {
  in_addr address{};
  if (::inet_pton(AF_INET, Address.c_str(), &address) != 1) throw std::runtime_error("not an IPv4 address: " + Address);
  return {address.s_addr, Port};
}

void TServerSocket::Reset() {
  if (socket_ != NoSocket) ::close(Descriptor(socket_));
  socket_ = NoSocket;
}

// One thread per listener, each with a listening socket of its own on the
// shared port (SO_REUSEPORT): the kernel hands each connection to one of
// them, so a connection wakes one thread, not all of them.
TServerPlan PlanServerThreads(unsigned Threads) { return {Threads, 1, true}; }

uint16_t ReservePort(const TIpv4Endpoint& At) {
  const sockaddr_in address = SocketAddress(At);
  // A failed socket() gives -1, which widens to all ones, the value of NoSocket; that is why
  // IsOpen can test for the failure.
  TServerSocket probe(static_cast<TSocketNumber>(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)));
  if (!probe.IsOpen()) throw std::system_error(errno, std::generic_category(), "socket");
  const int on = 1;
  ::setsockopt(Descriptor(probe.Get()), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  // The probe does not set SO_REUSEPORT, so a port with a listener is refused even if that
  // listener shares it.
  if (::bind(Descriptor(probe.Get()), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    throw std::system_error(errno, std::generic_category(), "bind port " + std::to_string(At.Port));
  sockaddr_in bound{};
  socklen_t length = sizeof bound;
  ::getsockname(Descriptor(probe.Get()), reinterpret_cast<sockaddr*>(&bound), &length);
  return ntohs(bound.sin_port);
}

TServerSocket ListenOn(const TIpv4Endpoint& At, bool Shared) {
  const sockaddr_in address = SocketAddress(At);
  TServerSocket socket(static_cast<TSocketNumber>(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)));
  if (!socket.IsOpen()) throw std::system_error(errno, std::generic_category(), "socket");
  const int fd = Descriptor(socket.Get());
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  // Has to come before bind, and on every socket of the group, the first included; otherwise the
  // next bind to the port fails.
  if (Shared) ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
  // Woken only once the request has come: accept and read in one go.
  const int deferSeconds = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_DEFER_ACCEPT, &deferSeconds, sizeof deferSeconds);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    throw std::system_error(errno, std::generic_category(), "bind port " + std::to_string(At.Port));
  if (::listen(fd, SOMAXCONN) != 0) throw std::system_error(errno, std::generic_category(), "listen");
  return socket;
}

// The descriptor stays open; its owner still has to close it.
void ShutdownSocket(TSocketNumber Socket) { ::shutdown(Descriptor(Socket), SHUT_RDWR); }

uint32_t ClientAddressKey(const void* SocketAddress) {
  const auto* address = static_cast<const sockaddr*>(SocketAddress);
  if (address == nullptr || address->sa_family != AF_INET) return 0;
  return reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr;
}

uint64_t RaiseOpenFileLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
  if (limit.rlim_cur < limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    // The new limit is reported only if the system took it: soft 1024 and hard 4096 give 4096, or
    // 1024 when setrlimit fails.
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  return limit.rlim_cur == RLIM_INFINITY ? UINT64_MAX : static_cast<uint64_t>(limit.rlim_cur);
}

}  // namespace tavrin
