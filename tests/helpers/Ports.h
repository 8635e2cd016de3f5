// Ports on 127.0.0.1 for tests and benchmarks: the socket address of one, and
// one where nothing listens.
#pragma once

#include <cstdint>
#include <string>

#include "testsites/LoopbackSocket.h"

namespace tavrin::test {

inline sockaddr_in LoopbackAddress(uint16_t Port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(Port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// A port the system has just given out on 127.0.0.1 and taken back: nothing
// listens there, and a server started on it right after is not in another's way.
inline uint16_t UnusedLoopbackPort() {
  const auto fd = testsites::OpenStreamSocket();
  sockaddr_in address = LoopbackAddress(0);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  testsites::SocketLength length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  testsites::CloseSocket(fd);
  return ntohs(address.sin_port);
}

// A port of 127.0.0.1 held bound for the whole program but never listened on:
// a connection there is refused, and no server of a test running beside it can
// be given the port meanwhile (as one given out and taken back could be).
inline uint16_t ClosedLoopbackPort() {
  static const uint16_t port = [] {
    const auto fd = testsites::OpenStreamSocket();  // kept open until the program ends
    sockaddr_in address = LoopbackAddress(0);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    testsites::SocketLength length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
  }();
  return port;
}

// The base URL of a server that is not there.
inline std::string UnreachableBaseUrl() { return "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()); }

}  // namespace tavrin::test
