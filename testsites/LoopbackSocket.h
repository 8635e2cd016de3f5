// The few socket calls of the stand-ins and the tests' own clients, in one
// form for POSIX sockets and for Winsock (the Windows build runs its tests
// under Wine, its stand-ins inside the test program).
#pragma once

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#endif

#include <cstddef>

namespace tavrin::testsites {

#ifdef _WIN32
using SocketHandle = SOCKET;
inline constexpr SocketHandle NoSocket = INVALID_SOCKET;
using SocketLength = int;
inline constexpr int ShutWrite = SD_SEND;
inline constexpr int ShutBoth = SD_BOTH;

// Winsock is started once for the whole program, before its first socket.
inline void StartSockets() {
  // A static local is initialised once even when several threads arrive together, so later calls
  // cost only a check.
  static const bool started = [] {
    WSADATA data;
    return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  (void)started;
}
inline SocketHandle OpenStreamSocket() {
  StartSockets();
  // The no-inherit flag keeps child processes from holding the socket open after its owner has
  // closed it.
  return ::WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
}
inline SocketHandle AcceptSocket(SocketHandle Listener) { return ::accept(Listener, nullptr, nullptr); }
inline void CloseSocket(SocketHandle Sock) { ::closesocket(Sock); }
// A timeout of -1 waits without limit; the result is 0 when the time runs out and negative on an
// error.
inline int PollSockets(pollfd* Fds, unsigned long Count, int TimeoutMs) { return ::WSAPoll(Fds, Count, TimeoutMs); }
inline bool SocketCallInterrupted() { return ::WSAGetLastError() == WSAEINTR; }
inline bool SocketWasReset() { return ::WSAGetLastError() == WSAECONNRESET; }
inline int SocketErrorNumber() { return ::WSAGetLastError(); }
// Winsock takes the size as an int, so one call is capped at 1 GiB. The result may therefore be
// less than Size, and the caller has to loop, as SendAll does.
inline long SendSome(SocketHandle Sock, const char* Data, size_t Size) {
  return ::send(Sock, Data, static_cast<int>(Size > 1u << 30 ? 1u << 30 : Size), 0);
}
inline long ReceiveSome(SocketHandle Sock, char* Data, size_t Size) {
  return ::recv(Sock, Data, static_cast<int>(Size > 1u << 30 ? 1u << 30 : Size), 0);
}
inline void SetReceiveTimeout(SocketHandle Sock, int Seconds) {
  // Winsock wants milliseconds in a DWORD, so 5 seconds become 5000; the POSIX form below takes a
  // timeval.
  const DWORD ms = static_cast<DWORD>(Seconds) * 1000;
  ::setsockopt(Sock, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&ms), sizeof ms);
}
#else
using SocketHandle = int;
inline constexpr SocketHandle NoSocket = -1;
using SocketLength = socklen_t;
inline constexpr int ShutWrite = SHUT_WR;
inline constexpr int ShutBoth = SHUT_RDWR;

inline void StartSockets() {}
inline SocketHandle OpenStreamSocket() { return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0); }
// On Linux an accepted socket does not inherit the listener's close-on-exec flag, so it is asked
// for again here.
inline SocketHandle AcceptSocket(SocketHandle Listener) { return ::accept4(Listener, nullptr, nullptr, SOCK_CLOEXEC); }
inline void CloseSocket(SocketHandle Sock) { ::close(Sock); }
inline int PollSockets(pollfd* Fds, unsigned long Count, int TimeoutMs) { return ::poll(Fds, Count, TimeoutMs); }
// Reads errno, so it has to be asked right after the failed call, before another call can change
// the value. The same holds for the two functions below.
inline bool SocketCallInterrupted() { return errno == EINTR; }
inline bool SocketWasReset() { return errno == ECONNRESET; }
inline int SocketErrorNumber() { return errno; }
// Without MSG_NOSIGNAL, sending to a client that has gone would raise SIGPIPE and by default end
// the process; with it the call just fails with EPIPE.
inline long SendSome(SocketHandle Sock, const char* Data, size_t Size) { return ::send(Sock, Data, Size, MSG_NOSIGNAL); }
inline long ReceiveSome(SocketHandle Sock, char* Data, size_t Size) { return ::recv(Sock, Data, Size, 0); }
inline void SetReceiveTimeout(SocketHandle Sock, int Seconds) {
  const timeval timeout{Seconds, 0};
  ::setsockopt(Sock, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
}
#endif

// setsockopt with the option's value as it is, on either system.
template <typename T>
void SetSocketOption(SocketHandle Sock, int Level, int Name, const T& Value) {
  ::setsockopt(Sock, Level, Name, reinterpret_cast<const char*>(&Value), sizeof Value);
}

}  // namespace tavrin::testsites
