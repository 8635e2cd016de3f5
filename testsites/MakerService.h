// Stand-in of the maker's service on 127.0.0.1: the service the program asks
// for its external address (and, later, for updates).
//
// Answers come from a small route table: each route is a path (exact, or a
// prefix when it ends in "*") and a handler. The check-ip route is built in;
// further services (update list, update files, signatures) are added with
// AddRoute, either here in the constructor or by a test. Routes are tried in
// the order they were added; a request no route takes gets 404. Every request
// is recorded in Log() under HostName.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "testsites/HttpServer.h"
#include "testsites/RequestLog.h"
#include "testsites/RequestTarget.h"

namespace tavrin::testsites {

class MakerService {
public:
  static constexpr std::string_view HostName = "maker";
  static constexpr std::string_view CheckIpPath = "/update/checkip.php";

  using RouteHandler = std::function<HttpResponse(const HttpRequest&, const RequestTarget&)>;

  MakerService();
  ~MakerService();
  MakerService(const MakerService&) = delete;
  MakerService& operator=(const MakerService&) = delete;

  std::string BaseUrl() const;  // value for TAVRIN_UPDATE_SERVER_BASE
  void SetEnvironment() const;  // sets TAVRIN_UPDATE_SERVER_BASE for this process
  RequestLog& Log() const { return *log_; }

  // The check-ip answer's body, sent exactly as given (line breaks, blanks and
  // control characters included). Until set, the service answers
  // "127.0.0.1" and CR LF: the address a client on this machine has.
  void SetCheckIpAnswer(std::string Body);
  // The check-ip answer's status (200 until set).
  void SetCheckIpStatus(int Status);

  // Path is matched against the request's path without the query; a trailing
  // "*" makes it a prefix. May be called while the service runs.
  void AddRoute(std::string Path, RouteHandler Handler);

private:
  struct Route {
    std::string Path;
    bool Prefix = false;
    RouteHandler Handler;
  };

  HttpResponse Handle(const HttpRequest& Request);
  HttpResponse CheckIp();

  std::shared_ptr<RequestLog> log_;
  mutable std::mutex mutex_;
  std::vector<Route> routes_;
  std::optional<std::string> checkIpBody_;
  int checkIpStatus_ = 200;
  HttpServer server_;  // last: stops before the rest goes
};

}  // namespace tavrin::testsites
