// A bare HTTP client over a socket to 127.0.0.1, for tests that must see the
// exact bytes a server sends and whether it closes the connection.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/AsciiText.h"
#include "tests/helpers/Ports.h"

namespace tavrin::test {

class RawConnection {
public:
  // Connects to 127.0.0.1:Port, from the loopback address From when given (one
  // of 127.0.0.0/8, standing for another client); IsOpen() is false when that is refused.
  explicit RawConnection(uint16_t Port, int TimeoutSeconds = 30, const char* From = nullptr) {
    fd_ = testsites::OpenStreamSocket();
    testsites::SetReceiveTimeout(fd_, TimeoutSeconds);
    if (From != nullptr) {
      sockaddr_in source{};
      source.sin_family = AF_INET;
      ::inet_pton(AF_INET, From, &source.sin_addr);
      ::bind(fd_, reinterpret_cast<const sockaddr*>(&source), sizeof source);
    }
    const sockaddr_in address = LoopbackAddress(Port);
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      testsites::CloseSocket(fd_);
      fd_ = testsites::NoSocket;
    }
  }
  ~RawConnection() {
    if (fd_ != testsites::NoSocket) testsites::CloseSocket(fd_);
  }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool IsOpen() const { return fd_ != testsites::NoSocket; }
  testsites::SocketHandle Fd() const { return fd_; }

  bool Send(std::string_view Bytes) {
    while (!Bytes.empty()) {
      const long n = testsites::SendSome(fd_, Bytes.data(), Bytes.size());
      if (n <= 0) return false;
      Bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
  }
  // Everything up to the server's close; nullopt when the wait timed out first.
  // A reset ends the bytes too, and is told by WasReset(): a client may lose
  // an answer to it, since a reset drops what it has not read yet.
  std::optional<std::string> ReadToClose() {
    std::string all;
    char buffer[65536];
    for (;;) {
      const long n = testsites::ReceiveSome(fd_, buffer, sizeof buffer);
      if (n == 0) return all;
      if (n < 0) {
        if (!testsites::SocketWasReset()) return std::nullopt;
        reset_ = true;
        return all;
      }
      all.append(buffer, static_cast<size_t>(n));
    }
  }
  bool WasReset() const { return reset_; }

private:
  testsites::SocketHandle fd_ = testsites::NoSocket;
  bool reset_ = false;
};

struct RawResponse {
  bool Closed = false;  // the server closed the connection after its answer
  bool Reset = false;   // ... by a reset rather than an orderly close
  std::string StatusLine;
  int Status = 0;
  std::vector<std::pair<std::string, std::string>> Headers;
  std::string Body;  // everything after the blank line, up to the close

  std::optional<std::string> Header(std::string_view Name) const {
    for (const auto& [name, value] : Headers)
      if (EqualsNoCase(name, Name)) return value;
    return std::nullopt;
  }
  size_t HeaderCount(std::string_view Name) const {
    size_t count = 0;
    for (const auto& header : Headers) count += EqualsNoCase(header.first, Name) ? 1u : 0u;
    return count;
  }
};

inline RawResponse ParseRawResponse(std::string_view Bytes, bool Closed) {
  RawResponse response;
  response.Closed = Closed;
  const size_t headEnd = Bytes.find("\r\n\r\n");
  const std::string_view head = Bytes.substr(0, headEnd);
  if (headEnd != std::string_view::npos) response.Body = std::string(Bytes.substr(headEnd + 4));
  size_t start = 0;
  bool first = true;
  while (start <= head.size()) {
    size_t end = head.find("\r\n", start);
    if (end == std::string_view::npos) end = head.size();
    const std::string_view line = head.substr(start, end - start);
    if (first) {
      response.StatusLine = std::string(line);
      if (line.size() >= 12) response.Status = std::stoi(std::string(line.substr(9, 3)));
      first = false;
    } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
      response.Headers.emplace_back(std::string(line.substr(0, colon)), std::string(TrimBlanks(line.substr(colon + 1))));
    }
    start = end + 2;
  }
  return response;
}

// Sends Request as it stands and reads the answer up to the server's close.
inline RawResponse RawExchange(uint16_t Port, std::string_view Request) {
  RawConnection connection(Port);
  if (!connection.IsOpen()) throw std::runtime_error("connection refused");
  connection.Send(Request);
  const auto bytes = connection.ReadToClose();
  RawResponse response = ParseRawResponse(bytes.value_or(std::string()), bytes.has_value());
  response.Reset = connection.WasReset();
  return response;
}

// "METHOD TARGET HTTP/1.1" with a Host header only.
inline RawResponse RawRequest(uint16_t Port, std::string_view Method, std::string_view Target) {
  return RawExchange(Port, std::string(Method) + " " + std::string(Target) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
}

}  // namespace tavrin::test
