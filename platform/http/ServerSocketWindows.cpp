#include "platform/http/ServerSocket.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <stdexcept>
#include <system_error>

namespace tavrin {

namespace {

// Winsock wants to be started once per process before any socket.
void StartWinsock() {
  static const bool started = [] {
    WSADATA data{};
    return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  (void)started;
}

sockaddr_in SocketAddress(const TIpv4Endpoint& At) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(At.Port);
  address.sin_addr.s_addr = At.Address;
  return address;
}

SOCKET Native(TSocketNumber Socket) { return static_cast<SOCKET>(Socket); }

std::system_error SocketError(const std::string& What) {
  return std::system_error(::WSAGetLastError(), std::system_category(), What);
}

// Not handed to programs this one starts.
TServerSocket NewSocket() {
  StartWinsock();
  const SOCKET socket = ::WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
  if (socket == INVALID_SOCKET) throw SocketError("socket");
  return TServerSocket(static_cast<TSocketNumber>(socket));
}

// Without it another program could bind the same port with SO_REUSEADDR and
// take over connections meant for this one.
void MakeExclusive(const TServerSocket& Socket) {
  const BOOL on = TRUE;
  ::setsockopt(Native(Socket.Get()), SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&on), sizeof on);
}

}  // namespace

TIpv4Endpoint ParseIpv4Endpoint(const std::string& Address, uint16_t Port) {
  StartWinsock();
  in_addr address{};
  if (::inet_pton(AF_INET, Address.c_str(), &address) != 1) throw std::runtime_error("not an IPv4 address: " + Address);
  return {address.s_addr, Port};
}

void TServerSocket::Reset() {
  if (socket_ != NoSocket) ::closesocket(Native(socket_));
  socket_ = NoSocket;
}

// No port sharing spreads connections here: one socket, a pool of threads on it.
TServerPlan PlanServerThreads(unsigned Threads) { return {1, Threads, false}; }

uint16_t ReservePort(const TIpv4Endpoint& At) {
  const sockaddr_in address = SocketAddress(At);
  const TServerSocket probe = NewSocket();
  MakeExclusive(probe);
  if (::bind(Native(probe.Get()), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    throw SocketError("bind port " + std::to_string(At.Port));
  sockaddr_in bound{};
  int length = sizeof bound;
  ::getsockname(Native(probe.Get()), reinterpret_cast<sockaddr*>(&bound), &length);
  return ntohs(bound.sin_port);
}

TServerSocket ListenOn(const TIpv4Endpoint& At, bool /*Shared*/) {
  const sockaddr_in address = SocketAddress(At);
  TServerSocket socket = NewSocket();
  MakeExclusive(socket);
  if (::bind(Native(socket.Get()), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    throw SocketError("bind port " + std::to_string(At.Port));
  if (::listen(Native(socket.Get()), SOMAXCONN) != 0) throw SocketError("listen");
  u_long nonBlocking = 1;
  ::ioctlsocket(Native(socket.Get()), static_cast<long>(static_cast<unsigned long>(FIONBIO)), &nonBlocking);
  return socket;
}

void ShutdownSocket(TSocketNumber Socket) { ::shutdown(Native(Socket), SD_BOTH); }

uint32_t ClientAddressKey(const void* SocketAddress) {
  const auto* address = static_cast<const sockaddr*>(SocketAddress);
  if (address == nullptr || address->sa_family != AF_INET) return 0;
  return reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr;
}

// The C runtime's table of descriptors holds 2,048; sockets do not count there.
uint64_t RaiseOpenFileLimit() { return 2048; }

}  // namespace tavrin
