// HTTP client with the exact behaviour the blog sites have always seen from us:
// HTTP/1.0, headers Host, Cookie, User-Agent only, no redirects, no decompression,
// a cookie store kept for the client's lifetime.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavrin {

class THTTPSend {
public:
  THTTPSend();
  ~THTTPSend();
  THTTPSend(const THTTPSend&) = delete;
  THTTPSend& operator=(const THTTPSend&) = delete;

  // Empties the request headers and the body, resets MimeType; keeps Cookies.
  void Clear();
  // Sends one request. False only when no status line was read (ResultCode stays 500).
  bool HTTPMethod(std::string_view Method, std::string_view Url);

  // Longest wait for incoming data, in milliseconds.
  int Timeout = 90000;
  // Client settings that Clear() keeps: the User-Agent sent, and further request
  // header lines ("Name: value") sent after it, for a site that wants them.
  std::string UserAgent = "Mozilla/4.0 (compatible; Synapse)";
  std::vector<std::string> ExtraHeaders;
  int ResultCode = 500;
  std::string ResultString;
  std::string MimeType = "text/html";
  std::string Document;                     // body of the last answer
  std::vector<std::string> Headers;         // response header lines of the last answer
  std::vector<std::pair<std::string, std::string>> Cookies;  // name, value
  std::string ErrorText;                    // why a request failed, for messages

private:
  void TakeHeaderLine(std::string_view Line, bool& StatusRead);
  void StoreCookie(std::string_view SetCookieValue);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tavrin
